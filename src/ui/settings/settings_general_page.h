// The settings dialog's page "常规": the two global hotkeys and starting with the desktop session.
// Its values are read back when the dialog is confirmed.
#pragma once

#include "core/hotkey.h"
#include "ui/settings/settings_logic.h"

class HotkeyCtrl;
class wxCheckBox;
class wxWindow;

class SettingsGeneralPage {
public:
    // The page is built as a child of book.
    SettingsGeneralPage(wxWindow* book, const Hotkey& showWindowHotkey, const Hotkey& notesHotkey,
                        bool startWithWindows);

    wxWindow* Window() const { return page; }
    Hotkey GetShowWindowHotkey() const;
    Hotkey GetNotesHotkey() const;
    bool IsStartWithWindows() const;
    void FocusHotkey(HotkeyField field);

    HotkeyCtrl* GetShowWindowHotkeyCtrl() const { return showWindowHotkeyCtrl; }
    HotkeyCtrl* GetNotesHotkeyCtrl() const { return notesHotkeyCtrl; }

private:
    wxWindow* page = nullptr;
    HotkeyCtrl* showWindowHotkeyCtrl = nullptr;
    HotkeyCtrl* notesHotkeyCtrl = nullptr;
    wxCheckBox* startWithWindowsCheck = nullptr;
};
