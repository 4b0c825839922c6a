/*
 * Scans the system's menu folders at construction, then works on that fixed, sorted vector.
 * visibleRows maps each list row to an index in shortcuts, and checkedPaths holds the ticks by
 * shortcut path, so a tick outlives the rows a search removes. Typing in the search field rebuilds
 * the rows, while ticking a box or using the two select buttons writes to checkedPaths; all of
 * them end by refreshing the count and the import button. The caller reads the result through
 * SelectedShortcuts and TargetCategoryId after the dialog closes with wxID_OK.
 */
#include "ui/main/start_menu_import_dialog.h"

#include <algorithm>
#include <unordered_set>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "platform/start_menu.h"
#include "platform/system_name.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/check_list.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/icons.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"

namespace {

// Hashes the wide-character text so that wxString can key an unordered set. Equality stays
// wxString's own and is case-sensitive, which is why Scan lowers a path before each insert or
// lookup.
struct WxStringHash {
    size_t operator()(const wxString& s) const { return std::hash<std::wstring>()(s.ToStdWstring()); }
};

}  // namespace

// Keeps the platform's order, which decides the spelling Scan keeps when two roots lead to the
// same file.
std::vector<wxString> StartMenuRoots() {
    std::vector<wxString> roots;
    for (const std::string& root : platform::StartMenuRoots()) roots.push_back(U(root));
    return roots;
}

// The braces fill ResolvedShortcut by position, so a change to the order of its fields has to be
// made here too.
ResolvedShortcut ResolveShortcut(const wxString& shortcutPath) {
    const platform::ShortcutTarget t = platform::ResolveShortcut(shortcutPath.utf8_string());
    return {U(t.target), U(t.arguments), U(t.workingDir), U(t.name), t.shown, t.terminal};
}

StartMenuImportDialog::StartMenuImportDialog(wxWindow* parent, std::vector<Category> categories,
                                             int64_t selectedCategoryId, const std::vector<AppEntry>& existingApps)
    : wxDialog(parent, wxID_ANY, U("从" + platform::AppMenuName() + "导入"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      categoryList(std::move(categories)),
      selectedCategoryId(selectedCategoryId) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeBackground);
    // The order matters: BuildLayout reads the number of programs that Scan left out, and
    // RebuildList needs both the shortcuts and the finished controls.
    Scan(existingApps);
    BuildLayout();
    SizeOnDisplay(this, wxSize(680, 480), wxSize(760, 600));
    RebuildList();
}

StartMenuImportDialog::~StartMenuImportDialog() = default;

// Fills shortcuts and terminalProgramsLeftOut. A file is dropped when its path was seen before,
// when the system's menu hides it or when it needs a terminal; what remains gets a name, something
// to start and the mark for an existing app.
void StartMenuImportDialog::Scan(const std::vector<AppEntry>& existingApps) {
    std::unordered_set<wxString, WxStringHash> existingTargets;
    for (const AppEntry& app : existingApps) existingTargets.insert(U(app.target).Lower());

    std::unordered_set<wxString, WxStringHash> seen;
    for (const wxString& root : StartMenuRoots()) {
        // A root that does not exist is skipped and the others are still scanned.
        if (!wxDirExists(root)) continue;
        for (const std::string& file : platform::FindShortcutFiles(root.utf8_string())) {
            const wxString path = U(file);
            // The two roots may overlap, and Windows paths differ in case only by accident.
            if (!seen.insert(path.Lower()).second) continue;
            const ResolvedShortcut resolved = ResolveShortcut(path);
            if (!resolved.shown) continue;  // the system's own menu does not list it either
            // An app starts its target directly, without a terminal, so such a program would
            // start without any window; the dialog says how many it leaves out.
            if (resolved.terminal) {
                // Counted after the test for hidden shortcuts, so a hidden terminal program does
                // not show up in the number the user reads.
                ++terminalProgramsLeftOut;
                continue;
            }
            StartMenuShortcut shortcut;
            const wxFileName parsed(path);
            shortcut.name = resolved.name.empty() ? parsed.GetName() : resolved.name;
            shortcut.lnkPath = path;
            // wxFileExists is false for a folder, so a folder target takes the other branch.
            // Arguments and working folder are taken only together with the target, since they
            // mean nothing for the shortcut file itself.
            if (!resolved.target.empty() && wxFileExists(resolved.target)) {
                shortcut.target = resolved.target;
                shortcut.arguments = resolved.arguments;
                shortcut.workingDir = resolved.workingDir;
            } else {
                // Folders, advertised shortcuts and uninstalled targets: the shortcut itself still
                // opens whatever it stands for.
                shortcut.target = path;
                // The flag keeps the drive: C:\Menu\Tool.lnk gives C:\Menu.
                shortcut.workingDir = parsed.GetPath(wxPATH_GET_VOLUME);
            }
            // Compares what would really be stored, so a shortcut that stands for itself is
            // matched by its own path. Arguments are not compared: two shortcuts to one program
            // are both marked once that program is listed. The mark only changes the row's text;
            // the row can still be ticked.
            shortcut.alreadyAdded = existingTargets.count(shortcut.target.Lower()) != 0;
            shortcuts.push_back(std::move(shortcut));
        }
    }
    // Has to be finished before the first RebuildList, because visibleRows stores positions in
    // this vector and a later reordering would tie rows to other shortcuts.
    std::sort(shortcuts.begin(), shortcuts.end(),
              [](const StartMenuShortcut& a, const StartMenuShortcut& b) { return a.name.CmpNoCase(b.name) < 0; });
}

// Creates the controls first and binds the events at the end, when every control the handlers
// touch exists. The list and the counts stay empty until RebuildList runs.
void StartMenuImportDialog::BuildLayout() {
    // The system's own name for where its programs are listed: the Start menu, the application menu.
    const std::string menu = platform::AppMenuName();
    wxPanel* header =
        CreateDialogHeader(this, U("从" + menu + "导入"), U("勾选" + menu + "快捷方式，批量添加到启动器。"));

    auto* card = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);
    const int pad = FromDIP(14);

    searchBox = new SearchBox(card, 34);
    searchField = searchBox->GetSearchCtrl();
    searchField->SetDescriptiveText(U("搜索快捷方式..."));
    cardSizer->Add(searchBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, pad);

    shortcutList =
        new wxCheckListBox(card, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxBORDER_NONE | wxLB_SINGLE);
    shortcutList->SetName("shortcutList");
    shortcutList->SetBackgroundColour(ThemeSurface);
    shortcutList->SetForegroundColour(ThemeText);
    TickFocusedRowOnSpace(*shortcutList);
    ShowBoxesOnSelection(*shortcutList);
    cardSizer->Add(shortcutList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, pad);

    auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
    auto* categoryLabel = new wxStaticText(card, wxID_ANY, U("导入到分类"));
    categoryLabel->SetForegroundColour(ThemeTextMuted);
    categoryRow->Add(categoryLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    categoryChoice = new wxChoice(card, wxID_ANY);
    categoryChoice->SetName("categoryChoice");
    // Preselects the first category, or the wanted one when its id is found. Names are appended in
    // the order of categoryList, so the position chosen here is also the index TargetCategoryId
    // uses, and two categories with the same name stay distinct.
    int selection = categoryList.empty() ? wxNOT_FOUND : 0;
    for (size_t i = 0; i < categoryList.size(); ++i) {
        categoryChoice->Append(U(categoryList[i].name));
        if (categoryList[i].id == selectedCategoryId) selection = static_cast<int>(i);
    }
    if (selection != wxNOT_FOUND) categoryChoice->SetSelection(selection);
    categoryRow->Add(categoryChoice, 0, wxALIGN_CENTER_VERTICAL);
    cardSizer->Add(categoryRow, 0, wxLEFT | wxRIGHT | wxTOP, pad);
    // The number is final at this point, as the scan runs only in the constructor, so the note
    // never needs updating.
    if (terminalProgramsLeftOut > 0) {
        auto* note = new wxStaticText(
            card, wxID_ANY,
            wxString::Format(U("需在终端中运行的 %d 个程序未列出：启动器直接启动程序，不为其打开终端。"),
                             terminalProgramsLeftOut),
            wxDefaultPosition, wxDefaultSize, 0, "terminalNote");
        note->SetForegroundColour(ThemeTextMuted);
        note->SetFont(SmallerFont(note->GetFont()));
        cardSizer->Add(note, 0, wxLEFT | wxRIGHT | wxTOP, pad);
    }

    auto* actionRow = new wxBoxSizer(wxHORIZONTAL);
    countLabel = new wxStaticText(card, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "countLabel");
    countLabel->SetForegroundColour(ThemeTextMuted);
    countLabel->SetFont(SmallerFont(countLabel->GetFont()));
    actionRow->Add(countLabel, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
    // Buttons join the row in the order of the calls; the last one gets no right margin, so it
    // lines up with the card's padding.
    auto addButton = [&](const char* label, ButtonVariant variant, const char* name, bool last, int id = wxID_ANY) {
        auto* button = new CardButton(card, id, U(label), variant, ButtonSize::Normal, ButtonGlyph::None);
        button->SetName(name);
        actionRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, last ? 0 : FromDIP(6));
        return button;
    };
    selectAll = addButton("全选", ButtonVariant::Secondary, "selectAllButton", false);
    selectNone = addButton("全不选", ButtonVariant::Secondary, "selectNoneButton", false);
    importButton = addButton("导入", ButtonVariant::Primary, "importButton", false);
    CardButton* cancel = addButton("取消", ButtonVariant::Secondary, "cancelButton", true, wxID_CANCEL);
    cardSizer->Add(actionRow, 0, wxEXPAND | wxALL, pad);
    card->SetSizer(cardSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxALL, FromDIP(16));
    sizer->Add(card, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(16));
    SetSizer(sizer);

    searchField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RebuildList(); });
    shortcutList->Bind(wxEVT_CHECKLISTBOX, &StartMenuImportDialog::OnItemToggled, this);
    selectAll->Bind(wxEVT_BUTTON, &StartMenuImportDialog::OnSelectAll, this);
    selectNone->Bind(wxEVT_BUTTON, &StartMenuImportDialog::OnSelectNone, this);
    importButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    SetEscapeId(wxID_CANCEL);
    EscapeClicksCardButton(*this);
}

// Runs once at the start and again on each change of the search text. The ticks of the old rows
// are saved first, while visibleRows still describes them; clearing either one earlier would lose
// that link. This step only adds paths, since removing one is left to the handlers that untick a
// box.
void StartMenuImportDialog::RebuildList() {
    const unsigned rows = shortcutList->GetCount();
    for (unsigned i = 0; i < rows && i < visibleRows.size(); ++i)
        if (shortcutList->IsChecked(i)) checkedPaths.insert(shortcuts[visibleRows[i]].lnkPath);

    // Blanks at both ends are dropped and case is ignored, so "  Note " searches for "note" and a
    // query of blanks alone lists everything.
    const wxString query = wxString(searchField->GetValue()).Trim(true).Trim(false).Lower();
    visibleRows.clear();
    shortcutList->Clear();
    for (size_t index = 0; index < shortcuts.size(); ++index) {
        const StartMenuShortcut& s = shortcuts[index];
        // The name first, then the target; the shortcut's own path and arguments are not searched.
        if (!query.empty() && !s.name.Lower().Contains(query) && !s.target.Lower().Contains(query)) continue;
        // Pushed in step with Append, so that row i of the list is always
        // shortcuts[visibleRows[i]].
        visibleRows.push_back(index);
        const int row = shortcutList->Append(s.alreadyAdded ? s.name + U("  (已添加)") : s.name);
        // A tick comes back from the set when its row reappears after a search.
        if (checkedPaths.count(s.lnkPath)) shortcutList->Check(row);
    }
    // An empty list is no Tab stop, nor are the buttons that would tick nothing.
    for (wxWindow* control :
         {static_cast<wxWindow*>(shortcutList), static_cast<wxWindow*>(selectAll), static_cast<wxWindow*>(selectNone)})
        control->Enable(!visibleRows.empty());
    // Needed here as well, since the scan's total and the import button's state have to be set
    // before the first tick.
    UpdateCount();
}

// Refreshes the label and allows the import only while something is ticked; does nothing before
// the label exists.
void StartMenuImportDialog::UpdateCount() {
    if (!countLabel) return;
    size_t checkedRows = 0;
    const unsigned rows = shortcutList->GetCount();
    for (unsigned i = 0; i < rows; ++i)
        if (shortcutList->IsChecked(i)) ++checkedRows;
    // The set also holds ticks the search hides: with five ticked and two of them listed,
    // checkedRows is 2 but n is 5, and the import stays possible even when the search matches
    // nothing.
    const size_t n = std::max(checkedPaths.size(), checkedRows);
    countLabel->SetLabelText(wxString::Format(U("共 %d 个快捷方式，已勾选 %d 个。"), static_cast<int>(shortcuts.size()),
                                              static_cast<int>(n)));
    importButton->Enable(n > 0);
}

// Takes over the state of all listed rows instead of the one in the event, which makes the set
// agree with the boxes whichever row changed. Paths of hidden rows are not touched.
void StartMenuImportDialog::OnItemToggled(wxCommandEvent&) {
    const unsigned rows = shortcutList->GetCount();
    for (unsigned i = 0; i < rows && i < visibleRows.size(); ++i) {
        const wxString& path = shortcuts[visibleRows[i]].lnkPath;
        if (shortcutList->IsChecked(i)) checkedPaths.insert(path);
        else checkedPaths.erase(path);
    }
    UpdateCount();
}

// Sets the boxes and the set together, without going through OnItemToggled. With a search active,
// "select all" therefore adds just the matches to what was ticked before.
void StartMenuImportDialog::SetVisibleChecks(bool check) {
    // Shortcuts hidden by the search keep their state.
    const unsigned rows = shortcutList->GetCount();
    for (unsigned i = 0; i < rows && i < visibleRows.size(); ++i) {
        shortcutList->Check(i, check);
        const wxString& path = shortcuts[visibleRows[i]].lnkPath;
        if (check) checkedPaths.insert(path);
        else checkedPaths.erase(path);
    }
    UpdateCount();
}

void StartMenuImportDialog::OnSelectAll(wxCommandEvent&) { SetVisibleChecks(true); }
void StartMenuImportDialog::OnSelectNone(wxCommandEvent&) { SetVisibleChecks(false); }

// Walks the sorted vector rather than the set, which is ordered by path; that is where the name
// order comes from. The result holds copies and stays valid after the dialog is destroyed.
std::vector<StartMenuShortcut> StartMenuImportDialog::SelectedShortcuts() const {
    std::vector<StartMenuShortcut> selected;
    for (const StartMenuShortcut& s : shortcuts)
        if (checkedPaths.count(s.lnkPath)) selected.push_back(s);
    return selected;
}

// Falls back to the default category when there is no selection or its index lies outside
// categoryList, so the caller gets an id in every case.
int64_t StartMenuImportDialog::TargetCategoryId() const {
    if (!categoryChoice) return kDefaultCategoryId;
    const int selection = categoryChoice->GetSelection();
    if (selection == wxNOT_FOUND || static_cast<size_t>(selection) >= categoryList.size()) return kDefaultCategoryId;
    return categoryList[static_cast<size_t>(selection)].id;
}
