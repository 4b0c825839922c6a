// Gives the window a modal dialog or message box came from its activation and its keyboard focus
// back once the dialog has closed. Under an X11 window manager the window that closed leaves the
// focus to the manager, which may pick another window or none (openbox skips a window kept off the
// taskbar): the keyboard would reach nothing until a click. One hook covers every dialog.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/modalhook.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxChildFocusEvent;
class wxTopLevelWindow;

class DialogFocusReturn : public wxModalDialogHook {
public:
    // home: the program's main window, whose last focused control it follows; focusHome puts the
    // focus on home's main control when the control that had it is gone by the time a dialog closes.
    DialogFocusReturn(wxTopLevelWindow& home, std::function<void()> focusHome);
    ~DialogFocusReturn() override;
    DialogFocusReturn(const DialogFocusReturn&) = delete;
    DialogFocusReturn& operator=(const DialogFocusReturn&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Opened {
        wxDialog* dialog = nullptr;
        wxWeakRef<wxTopLevelWindow> from;
        wxWeakRef<wxWindow> focus;
    };
    void OnHomeChildFocus(wxChildFocusEvent& event);
    void GiveBack(const Opened& opened, bool activate) const;

    wxTopLevelWindow& home;
    std::function<void()> focusHome;
    wxWeakRef<wxWindow> homeFocus;  // home's control that had the focus last
    std::vector<Opened> opened;     // the dialogs open now, the innermost last
    unsigned long entered = 0;      // dialogs opened so far, so a late step knows a newer one came
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // for the late steps
};
