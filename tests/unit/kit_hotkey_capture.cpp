// What the hotkey field does with each key press.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "ui/kit/hotkey_capture.h"

namespace {

using A = HotkeyCaptureAction;

TEST(KitHotkeyCapture, DecisionPerKeyPress) {
    struct Case {
        int modifiers, key;
        A action;
        Hotkey value;
    };
    const Case cases[] = {
        {wxMOD_CONTROL | wxMOD_ALT, WXK_SPACE, A::Accept, {3, 32}},
        {wxMOD_SHIFT, 'A', A::Accept, {4, 65}},
        {0, WXK_F5, A::Accept, {0, 344}},                       // F1-F24 stand alone
        {wxMOD_CONTROL, WXK_BACK, A::Accept, {2, 8}},          // Ctrl+Backspace is a hotkey
        {wxMOD_WIN, 'E', A::Accept, {8, 69}},
        {wxMOD_CONTROL | 16, 'K', A::Accept, {2, 75}},          // higher bits are dropped
        {0, WXK_ESCAPE, A::Clear, {}},
        {wxMOD_CONTROL, WXK_ESCAPE, A::Clear, {}},
        {0, WXK_BACK, A::Clear, {}},
        {0, WXK_DELETE, A::Clear, {}},
        {wxMOD_CONTROL, WXK_CONTROL, A::Ignore, {}},           // a modifier held alone
        {wxMOD_WIN, WXK_WINDOWS_LEFT, A::Ignore, {}},
        {0, 0, A::Ignore, {}},
        {0, 'A', A::PassOn, {}},
        {0, '5', A::PassOn, {}},
        {0, WXK_TAB, A::PassOn, {}},
        {wxMOD_SHIFT, WXK_TAB, A::PassOn, {}},                  // moves the focus back
        {0, WXK_RETURN, A::PassOn, {}},
        {16, 'A', A::PassOn, {}},                               // not a modifier bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modifiers " << c.modifiers << " key " << c.key);
        const HotkeyCapture capture = DecideHotkeyCapture(c.modifiers, c.key);
        EXPECT_EQ(capture.action, c.action);
        if (c.action == A::Accept) {
            EXPECT_EQ(capture.value, c.value);
        }
    }
}

}  // namespace
