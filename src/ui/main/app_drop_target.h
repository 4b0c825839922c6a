// Files and folders dropped from the file manager on the main window, its pages or its tiles.
// The drop is always accepted; the paths are copied and handed to the apps workspace after the
// drop has completed, so nothing refers to the shell's data once the handler has returned.
#pragma once

#include <wx/dnd.h>

class AppsPanel;

class AppDropTarget : public wxFileDropTarget {
public:
    explicit AppDropTarget(AppsPanel* panel) : panel(panel) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    AppsPanel* panel;  // not owned
};
