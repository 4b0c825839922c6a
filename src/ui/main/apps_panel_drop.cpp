// AppsPanel: apps from files and folders dropped on the window.
#include <wx/msgdlg.h>

#include "core/wx_text.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/app_imports.h"
#include "ui/main/apps_panel.h"

namespace {}  // namespace

bool AppDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    panel->QueueDroppedFiles(paths);
    return true;
}

void AppsPanel::QueueDroppedFiles(const wxArrayString& paths) {
    // The lambda owns its own copy of the array, because the caller's reference may be gone when
    // the event loop runs it.
    CallAfter([this, copy = paths] { AddDroppedFiles(copy); });
}

void AppsPanel::AddDroppedFiles(const wxArrayString& paths) {
    // With no category selected the id is 0, and the apps go to category 1 instead.
    const DroppedPathsResult result =
        AddDroppedPaths(appRepository, paths, catalog.SelectedCategoryId() != 0 ? catalog.SelectedCategoryId() : 1);
    // Reloaded even after failures, since other paths of the same drop may have been added.
    LoadApps();
    if (!result.failures.empty()) {
        wxMessageBox(DroppedPathsReport(result), U("添加应用"), wxOK | wxICON_INFORMATION, Owner());
    } else if (result.added > 0) {
        SetStatusLine(DroppedPathsStatus(result));
    }
}
