/*
 * Turns key presses in a focused read-only field into a stored hotkey. The char hook gathers the
 * modifiers, DecideHotkeyCapture picks an action, and that action alone settles whether the value
 * changes and whether the press travels on. Focus changes run through SetCapturing, which reports
 * them to one handler shared by the process.
 */
#include "ui/kit/hotkey_ctrl.h"

#include <utility>

#include <wx/utils.h>

#include "core/wx_text.h"
#include "platform/keyboard.h"
#include "ui/kit/hotkey_capture.h"

namespace {

std::function<void(bool)>& CaptureHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

}  // namespace

void HotkeyCtrl::SetCaptureHandler(std::function<void(bool capturing)> handler) {
    CaptureHandler() = std::move(handler);
}

void HotkeyCtrl::SetCapturing(bool on) {
    // Only a change of state is reported, so a field that lost the focus before it is destroyed
    // sends no second false.
    if (capturing == on) return;
    capturing = on;
    if (CaptureHandler()) CaptureHandler()(on);
}

HotkeyCtrl::HotkeyCtrl(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, size, wxTE_READONLY,
                 wxDefaultValidator, "text") {
    SetToolTip(U("点击后按下组合键；Esc 清除"));
    Bind(wxEVT_CHAR_HOOK, &HotkeyCtrl::OnCharHook, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        SetCapturing(true);
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        SetCapturing(false);
        event.Skip();
    });
    UpdateText();
}

// A field destroyed while it has the focus must still report the end, or the handler would go on
// believing that a capture is running.
HotkeyCtrl::~HotkeyCtrl() { SetCapturing(false); }

void HotkeyCtrl::SetHotkey(const Hotkey& value) {
    hotkey = {NormalizeModifiers(value.modifiers), value.key};
    // Key 0 means unset and skips the validation; its modifiers are then kept.
    if (hotkey.key != 0 && !ValidateHotkey(hotkey).empty()) hotkey = {};
    UpdateText();
}

void HotkeyCtrl::UpdateText() {
    // ChangeValue, unlike SetValue, sends no text event.
    ChangeValue(hotkey.key == 0 ? U("点击后按下组合键") : HotkeyToText(hotkey));
}

void HotkeyCtrl::OnCharHook(wxKeyEvent& event) {
    int modifiers = event.GetModifiers();
    // The toolkit does not report the Windows key on every system; ask the keyboard.
    if (platform::IsWinKeyDown()) modifiers |= wxMOD_WIN;
    const HotkeyCapture capture = DecideHotkeyCapture(modifiers, event.GetKeyCode());
    switch (capture.action) {
        case HotkeyCaptureAction::Clear:
            hotkey = {};
            UpdateText();
            break;
        case HotkeyCaptureAction::Ignore:
            break;
        case HotkeyCaptureAction::PassOn:
            // Without Skip the press would end here and Tab could not leave the field.
            event.Skip();
            break;
        case HotkeyCaptureAction::Refuse:
            wxBell();
            break;
        case HotkeyCaptureAction::Accept:
            hotkey = capture.value;
            UpdateText();
            break;
    }
}
