// Global hotkeys through the real backend: a simulated key press (XTest on Linux, SendInput on
// Windows) must reach the window under the id it was registered with, whatever the lock keys.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/textfile.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "child_process.h"
#include "core/hotkey_manager.h"
#include "gui_test.h"
#include "platform/global_hotkey.h"
#include "temp_dir.h"

namespace {

constexpr int kAlt = wxMOD_ALT;
constexpr int kCtrl = wxMOD_CONTROL;
constexpr int kShift = wxMOD_SHIFT;

// A window that owns hotkeys and records the ids of the presses it receives, by whichever way the
// system delivers them (the toolkit's hotkey event on Windows, the handler on Linux).
class HotkeyWindow {
public:
    HotkeyWindow() : frame_(new wxFrame(nullptr, wxID_ANY, "hotkeys")) {
#if wxUSE_HOTKEY
        frame_->Bind(wxEVT_HOTKEY, [this](wxKeyEvent& event) { presses.push_back(event.GetId()); });
#endif
        platform::SetGlobalHotkeyHandler([this](int id) { presses.push_back(id); });
        manager =
            std::make_unique<HotkeyManager>(GlobalHotkeyRegistrar(reinterpret_cast<uintptr_t>(frame_->GetHandle())));
    }
    ~HotkeyWindow() {
        manager.reset();
        platform::SetGlobalHotkeyHandler(nullptr);
        frame_->Destroy();
    }

    // Presses the combination until a press arrives (the simulator of a busy machine can drop
    // one); the id of the first, or 0. A press that should not arrive is given once, with a
    // short wait.
    int Press(int modifiers, int key) {
        presses.clear();
        guitest::RepeatInputUntil([&] { wxUIActionSimulator().Char(key, modifiers); },
                                  [this] { return !presses.empty(); });
        return presses.empty() ? 0 : presses.front();
    }
    int PressOnce(int modifiers, int key, int waitMs) {
        presses.clear();
        wxUIActionSimulator().Char(key, modifiers);
        guitest::PumpUntil([this] { return !presses.empty(); }, waitMs);
        return presses.empty() ? 0 : presses.front();
    }

    std::unique_ptr<HotkeyManager> manager;
    std::vector<int> presses;

private:
    wxFrame* frame_;
};

TEST(GlobalHotkey, APressArrivesUnderTheIdOfItsOwner) {
    HotkeyWindow window;
    ASSERT_TRUE(window.manager->RegisterMainWindowHotkey({kCtrl | kAlt, WXK_SPACE}));
    ASSERT_TRUE(window.manager->RegisterNotesHotkey({kCtrl | kAlt, 'N'}));
    ASSERT_TRUE(window.manager->RegisterAppHotkey(5, {kCtrl | kShift, WXK_F5}));
    ASSERT_TRUE(window.manager->RegisterRuleHotkey(7, {kAlt, '1'}));

    EXPECT_EQ(window.Press(kCtrl | kAlt, WXK_SPACE), kMainWindowHotkeyId);
    EXPECT_EQ(window.Press(kCtrl | kAlt, 'N'), kNotesHotkeyId);
    EXPECT_EQ(window.Press(kCtrl | kShift, WXK_F5), 1005);
    EXPECT_EQ(window.Press(kAlt, '1'), 20007);
    EXPECT_EQ(window.PressOnce(kCtrl, 'N', 1500), 0);  // another combination of the same key
}

TEST(GlobalHotkey, CapsLockAndNumLockDoNotStopAHotkey) {
    HotkeyWindow window;
    ASSERT_TRUE(window.manager->RegisterMainWindowHotkey({kCtrl | kAlt, 'K'}));
    for (int lock : {WXK_CAPITAL, WXK_NUMLOCK}) {
        SCOPED_TRACE(lock == WXK_CAPITAL ? "CapsLock" : "NumLock");
        const auto lockIs = [lock](bool on) {
            return guitest::PumpUntil([lock, on] { return wxGetKeyState(wxKeyCode(lock)) == on; });
        };
        // Pressed again only where the press went missing: each press turns the lock over.
        const auto turnLockTo = [lock](bool on) {
            return guitest::RepeatInputUntil([lock] { wxUIActionSimulator().Char(lock); },
                                             [lock, on] { return wxGetKeyState(wxKeyCode(lock)) == on; }, 5000);
        };
        ASSERT_TRUE(lockIs(false));
        ASSERT_TRUE(turnLockTo(true));
        EXPECT_EQ(window.Press(kCtrl | kAlt, 'K'), kMainWindowHotkeyId);
        ASSERT_TRUE(turnLockTo(false));
    }
}

TEST(GlobalHotkey, AReleasedHotkeyNoLongerArrives) {
    HotkeyWindow window;
    ASSERT_TRUE(window.manager->RegisterMainWindowHotkey({kCtrl | kAlt, 'L'}));
    window.manager->UnregisterAll();
    // Presses arrive in order: once a later one of another hotkey is in, the released one would be.
    ASSERT_TRUE(window.manager->RegisterAppHotkey(3, {kCtrl | kAlt, 'P'}));
    window.presses.clear();
    wxUIActionSimulator().Char('L', kCtrl | kAlt);
    EXPECT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char('P', kCtrl | kAlt); },
                                          [&] { return !window.presses.empty(); }));
    EXPECT_EQ(window.presses, std::vector<int>(window.presses.size(), 1003));
}

TEST(GlobalHotkey, OneCombinationServesOneOwnerOnly) {
    HotkeyWindow window;
    ASSERT_TRUE(window.manager->RegisterAppHotkey(1, {kCtrl | kAlt, 'M'}));
    EXPECT_FALSE(window.manager->RegisterAppHotkey(2, {kCtrl | kAlt, 'M'}));
    EXPECT_EQ(window.Press(kCtrl | kAlt, 'M'), 1001);
}

TEST(GlobalHotkey, ACombinationHeldByAnotherProgramIsRefusedUntilItLetsGo) {
    TempDir dir;
    const wxString result = dir.File("result.txt");
    auto holder = std::make_unique<ChildProcess>(std::vector<wxString>{
        TestProgramPath("hotkey_holder"), result, wxString::Format("%d", kCtrl | kAlt),
        wxString::Format("%d", int('J'))});
    ASSERT_TRUE(guitest::PumpUntil([&] { return wxFileExists(result); }, 20000));
    wxTextFile text(result);
    ASSERT_TRUE(text.Open());
    ASSERT_EQ(text.GetFirstLine(), "registered");

    HotkeyWindow window;
    EXPECT_FALSE(window.manager->RegisterMainWindowHotkey({kCtrl | kAlt, 'J'}));
    holder.reset();  // killed: its registration goes with it
    EXPECT_TRUE(guitest::PumpUntil(
        [&] { return window.manager->RegisterMainWindowHotkey({kCtrl | kAlt, 'J'}); }, 3000));
    EXPECT_EQ(window.Press(kCtrl | kAlt, 'J'), kMainWindowHotkeyId);
}

}  // namespace
