#include "ui/kit/hotkey_ctrl.h"

#include <wx/utils.h>

#include "core/wx_text.h"
#include "platform/keyboard.h"
#include "ui/kit/hotkey_capture.h"

HotkeyCtrl::HotkeyCtrl(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, size, wxTE_READONLY,
                 wxDefaultValidator, "text") {
    SetToolTip(U("点击后按下组合键；Esc 清除"));
    Bind(wxEVT_CHAR_HOOK, &HotkeyCtrl::OnCharHook, this);
    UpdateText();
}

HotkeyCtrl::~HotkeyCtrl() = default;

void HotkeyCtrl::SetHotkey(const Hotkey& value) {
    hotkey = {NormalizeModifiers(value.modifiers), value.key};
    if (hotkey.key != 0 && !ValidateHotkey(hotkey).empty()) hotkey = {};
    UpdateText();
}

void HotkeyCtrl::UpdateText() {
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
