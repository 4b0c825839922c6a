// The field in which the user sets a key combination: read-only text that, while focused, turns
// the next acceptable key press into a Hotkey and shows it. Esc, or Backspace or Delete alone,
// clears it. It sends no text event of its own; owners read the value when they need it.
#pragma once

#include <functional>

#include <wx/textctrl.h>

#include "core/hotkey.h"

class HotkeyCtrl : public wxTextCtrl {
public:
    HotkeyCtrl(wxWindow* parent, wxWindowID id, const wxSize& size);
    ~HotkeyCtrl() override;

    // Normalises the modifiers; a set key that is not acceptable gives {0, 0}.
    void SetHotkey(const Hotkey& value);
    Hotkey GetHotkey() const { return hotkey; }
    // A Tab stop, although read-only: the Windows text field takes a read-only one out of the
    // Tab order, and the keyboard could then never reach the field.
    bool AcceptsFocusFromKeyboard() const override { return wxTextCtrl::AcceptsFocus(); }
    // Shows the current value; owners that reset hotkey themselves call it afterwards.
    void UpdateText();
    // Told true when a hotkey field gets the focus and false when it loses it or goes, so the
    // program's own global hotkeys can step aside and the field gets the combination. One
    // handler for the process; an empty one ends it.
    static void SetCaptureHandler(std::function<void(bool capturing)> handler);

    Hotkey hotkey;

private:
    void OnCharHook(wxKeyEvent& event);
    void SetCapturing(bool on);

    bool capturing = false;
};
