// Adding many apps at once without the app dialog: paths dropped on the main window, and the
// shortcuts ticked in the Start-menu import. Already listed targets are left out, every other
// one is stored through the apps store, and no failure stops the rest. The caller reloads its
// pages once afterwards and reports the outcome with the texts below.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "store/app_entry.h"
#include "ui/main/start_menu_import_dialog.h"

class AppRepository;

struct DroppedPathsResult {
    int added = 0;
    std::vector<wxString> failures;  // "<path as dropped>：<why>", in drop order
};

// The path made absolute, with "." and ".." resolved, as the drop is stored.
wxString DroppedFullPath(const wxString& path);
// The entry a dropped file or folder becomes: named after it, started in the folder that holds it;
// a folder target keeps a trailing separator.
AppEntry EntryFromDroppedPath(const wxString& fullPath, int64_t categoryId);
DroppedPathsResult AddDroppedPaths(AppRepository& apps, const wxArrayString& paths, int64_t categoryId);
// The box text after a drop with failures.
wxString DroppedPathsReport(const DroppedPathsResult& result);
// The status line after a drop without failures (nothing when nothing was added).
wxString DroppedPathsStatus(const DroppedPathsResult& result);

struct ShortcutImportResult {
    int added = 0;
    int skipped = 0;                 // already listed
    std::vector<wxString> failures;  // "<name>：<why>"
};

AppEntry EntryFromShortcut(const StartMenuShortcut& shortcut, int64_t categoryId);
ShortcutImportResult ImportShortcuts(AppRepository& apps, const std::vector<StartMenuShortcut>& shortcuts,
                                     int64_t categoryId);
// The summary for the status line (and, when there are failures, the warning box).
wxString ShortcutImportSummary(const ShortcutImportResult& result);
