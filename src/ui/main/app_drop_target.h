// Files and folders dropped from the file manager on the main window, its pages or its tiles.
// The drop is always accepted; the paths are copied and handed to the main window after the
// drop has completed, so nothing refers to the shell's data once the handler has returned.
#pragma once

#include <wx/dnd.h>

class MainFrame;

class AppDropTarget : public wxFileDropTarget {
public:
    explicit AppDropTarget(MainFrame* frame) : frame(frame) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    MainFrame* frame;  // not owned
};
