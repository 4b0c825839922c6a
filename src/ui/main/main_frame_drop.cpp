// MainFrame: apps from files and folders dropped on the window, and from the Start menu.
#include <wx/msgdlg.h>

#include "ui/main/app_drop_target.h"
#include "ui/main/app_imports.h"
#include "ui/main/main_frame.h"
#include "ui/main/start_menu_import_dialog.h"

namespace {
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
}  // namespace

bool AppDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    // The work waits in the frame's event queue until the drop handler has returned, so a message
    // box does not open while the drag source is still waiting for its answer. The list is
    // captured by value because the reference ends with this call.
    frame->CallAfter([frame = frame, copy = paths] { frame->AddDroppedFiles(copy); });
    return true;
}

void MainFrame::AddDroppedFiles(const wxArrayString& paths) {
    // A selected category id of 0 means that no category is selected; the new apps then go to
    // category 1.
    const DroppedPathsResult result =
        AddDroppedPaths(appRepository, paths, catalog.SelectedCategoryId() != 0 ? catalog.SelectedCategoryId() : 1);
    // The reload runs even after failures, since some of the dropped paths may have been added.
    LoadApps();
    if (!result.failures.empty()) {
        wxMessageBox(DroppedPathsReport(result), U("添加应用"), wxOK | wxICON_INFORMATION, this);
    } else if (result.added > 0) {
        SetStatusLine(DroppedPathsStatus(result));
    }
}

void MainFrame::ImportFromStartMenu() {
    StartMenuImportDialog dialog(this, catalog.Categories(), catalog.SelectedCategoryId() != 0 ? catalog.SelectedCategoryId() : 1, catalog.Apps());
    if (dialog.ShowModal() != wxID_OK) return;
    // Confirming with nothing selected ends here, without a reload or a summary.
    const std::vector<StartMenuShortcut> shortcuts = dialog.SelectedShortcuts();
    if (shortcuts.empty()) return;
    const ShortcutImportResult result = ImportShortcuts(appRepository, shortcuts, dialog.TargetCategoryId());
    LoadApps();
    const wxString summary = ShortcutImportSummary(result);
    if (!result.failures.empty()) wxMessageBox(summary, U("导入完成"), wxOK | wxICON_WARNING, this);
    // Set after the message box, and on success the only report.
    SetStatusLine(summary);
}
