// Adding many apps at once from the Start menu: the constructor scans the Start-menu folders for
// shortcuts, resolves each, marks those whose target the launcher already has and sorts them by
// name; the dialog shows them in a searchable list of check boxes with the category to import into.
// It adds nothing itself: after "导入" its caller reads the ticked shortcuts and the category.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

#include "store/app_entry.h"
#include "store/category.h"

class CardButton;
class SearchBox;
class wxCheckListBox;
class wxChoice;
class wxSearchCtrl;
class wxStaticText;

struct StartMenuShortcut {
    wxString name;        // the shortcut file's name without its extension
    wxString lnkPath;     // the shortcut file; identifies the shortcut
    wxString target;      // the resolved target, or lnkPath when that is not an existing file
    wxString arguments;   // empty when the resolved target is not used
    wxString workingDir;  // or the shortcut file's folder when the resolved target is not used
    bool alreadyAdded = false;
};

struct ResolvedShortcut {
    wxString target;
    wxString arguments;
    wxString workingDir;
    wxString name;       // empty: the file's own name is the one to show
    bool shown = true;   // false: the system's menu does not list it, and neither does the dialog
    bool terminal = false;  // a program that runs in a terminal, which an app's start doesn't open
};

// The folders that hold the Start-menu shortcuts, in the order they are scanned.
std::vector<wxString> StartMenuRoots();
// What one shortcut file points at; empty texts when it cannot be read.
ResolvedShortcut ResolveShortcut(const wxString& shortcutPath);

class StartMenuImportDialog : public wxDialog {
public:
    // existingApps is read only here, to mark the shortcuts whose target is listed already.
    StartMenuImportDialog(wxWindow* parent, std::vector<Category> categories, int64_t selectedCategoryId,
                          const std::vector<AppEntry>& existingApps);
    ~StartMenuImportDialog() override;

    // Every ticked shortcut in name order, also those the search hides.
    std::vector<StartMenuShortcut> SelectedShortcuts() const;
    // The chosen category; 1 when none is chosen.
    int64_t TargetCategoryId() const;

private:
    void Scan(const std::vector<AppEntry>& existingApps);
    void BuildLayout();
    void RebuildList();
    void UpdateCount();
    void SetVisibleChecks(bool check);
    void OnItemToggled(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectNone(wxCommandEvent& event);

    std::vector<Category> categoryList;
    std::vector<StartMenuShortcut> shortcuts;
    int terminalProgramsLeftOut = 0;
    std::vector<uint64_t> visibleRows;
    std::set<wxString> checkedPaths;
    int64_t selectedCategoryId;
    SearchBox* searchBox = nullptr;
    wxSearchCtrl* searchField = nullptr;
    wxCheckListBox* shortcutList = nullptr;
    wxChoice* categoryChoice = nullptr;
    wxStaticText* countLabel = nullptr;
    CardButton* importButton = nullptr;
    CardButton* selectAll = nullptr;
    CardButton* selectNone = nullptr;
};
