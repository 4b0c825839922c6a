/*
 * Shows the apps as tickable rows and moves or deletes the ticked ones as one batch. Row i of the
 * list stands for apps[i]; ReloadList rebuilds both from the store, and GetCheckedEntries turns
 * ticks back into ids. Both commands take the same path: collect the ids, run each through a
 * WriteBatch, commit, note the change, read the list again and write the result into the count
 * label.
 */
#include "ui/main/app_batch_dialog.h"

#include <set>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/write_batch.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/check_list.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

namespace {

// "★ name  [category]  管理员  ·  target"
wxString RowText(const AppEntry& app) {
    std::string text;
    if (app.pinned) text += "★ ";
    text += app.name;
    text += "  [" + app.category_name + "]";
    if (app.run_as_admin) text += "  管理员";
    text += "  ·  " + app.target;
    return U(text);
}

CardButton* AddButton(wxWindow* parent, wxSizer* row, const char* label, ButtonVariant variant, const char* name,
                      int rightBorder, int id = wxID_ANY) {
    auto* button = new CardButton(parent, id, U(label), variant, ButtonSize::Normal, ButtonGlyph::None);
    button->SetName(name);
    // The border is used as given, so callers scale it with FromDIP first. The parent window owns
    // the button and destroys it.
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, rightBorder);
    return button;
}

}  // namespace

AppBatchDialog::AppBatchDialog(wxWindow* parent, AppRepository& appRepository, std::vector<Category> categories,
                               std::vector<AppEntry> apps)
    : wxDialog(parent, wxID_ANY, U("应用批量管理"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      appRepository(appRepository),
      categories(std::move(categories)),
      apps(std::move(apps)) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeBackground);

    wxPanel* header = CreateDialogHeader(this, U("应用批量管理"), U("勾选应用后批量移动分类或删除。"));

    auto* card = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);
    const int pad = FromDIP(14);

    appList = new wxCheckListBox(card, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxBORDER_NONE | wxLB_SINGLE, wxDefaultValidator, "listBox");
    appList->SetBackgroundColour(ThemeSurface);
    appList->SetForegroundColour(ThemeText);
    TickFocusedRowOnSpace(*appList);
    ShowBoxesOnSelection(*appList);
    cardSizer->Add(appList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, pad);

    auto* moveRow = new wxBoxSizer(wxHORIZONTAL);
    auto* moveLabel = new wxStaticText(card, wxID_ANY, U("移动到分类"));
    moveLabel->SetForegroundColour(ThemeTextMuted);
    moveRow->Add(moveLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    categoryChoice =
        new wxChoice(card, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "choice");
    // Inside the constructor the plain name means the parameter, which has already been moved
    // from; this-> reaches the member that holds the categories.
    for (const Category& category : this->categories) categoryChoice->Append(U(category.name));
    // Without categories nothing is selected, and OnMove returns early on that.
    if (!this->categories.empty()) categoryChoice->SetSelection(0);
    moveRow->Add(categoryChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    moveButton = AddButton(card, moveRow, "移动", ButtonVariant::Secondary, "moveButton", 0);
    cardSizer->Add(moveRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, pad);

    auto* actionRow = new wxBoxSizer(wxHORIZONTAL);
    countLabel = new wxStaticText(card, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "countLabel");
    countLabel->SetForegroundColour(ThemeTextMuted);
    countLabel->SetFont(SmallerFont(countLabel->GetFont()));
    actionRow->Add(countLabel, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
    CardButton* selectAll = AddButton(card, actionRow, "全选", ButtonVariant::Secondary, "selectAllButton", FromDIP(6));
    CardButton* selectNone =
        AddButton(card, actionRow, "全不选", ButtonVariant::Secondary, "selectNoneButton", FromDIP(6));
    deleteButton = AddButton(card, actionRow, "删除", ButtonVariant::Secondary, "deleteButton", FromDIP(6));
    CardButton* close = AddButton(card, actionRow, "关闭", ButtonVariant::Primary, "closeButton", 0, wxID_CLOSE);
    cardSizer->Add(actionRow, 0, wxEXPAND | wxALL, pad);
    card->SetSizer(cardSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxALL, FromDIP(16));
    sizer->Add(card, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(16));
    SetSizer(sizer);
    SizeOnDisplay(this, wxSize(720, 460), wxSize(860, 560));

    // The event comes only from the user's own ticks. Check called from code sends none, which is
    // why SetAllChecks and ReloadList update the summary themselves.
    appList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { UpdateSummary(); });
    moveButton->Bind(wxEVT_BUTTON, &AppBatchDialog::OnMove, this);
    selectAll->Bind(wxEVT_BUTTON, &AppBatchDialog::OnSelectAll, this);
    selectNone->Bind(wxEVT_BUTTON, &AppBatchDialog::OnSelectNone, this);
    deleteButton->Bind(wxEVT_BUTTON, &AppBatchDialog::OnDelete, this);
    // EndModal is valid only in a modal loop, so the dialog has to be opened with ShowModal.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); });
    SetEscapeId(wxID_CLOSE);
    EscapeClicksCardButton(*this);

    // The apps passed in are never displayed: this first read replaces them. The list has no rows
    // yet, so there are no ticks to carry over.
    if (!ReloadList()) {
        // Nothing was read: the caller's copy is no list the store stands behind, so show none and
        // offer nothing to act on.
        this->apps.clear();
        // A failed read returns before UpdateSummary, so the buttons are still enabled and must be
        // switched off here.
        moveButton->Enable(false);
        deleteButton->Enable(false);
    }
}

AppBatchDialog::~AppBatchDialog() = default;

std::vector<int64_t> AppBatchDialog::GetCheckedEntries() const {
    std::vector<int64_t> ids;
    const unsigned rows = appList->GetCount();
    // A tick becomes an id purely by position, so the rows and apps must always be changed
    // together and kept in the same order.
    for (unsigned i = 0; i < rows; ++i)
        if (appList->IsChecked(i) && i < apps.size()) ids.push_back(apps[i].id);
    return ids;
}

void AppBatchDialog::UpdateSummary() {
    const std::vector<int64_t> ticked = GetCheckedEntries();
    // Runs after every change to rows or ticks, so neither command is offered while nothing is
    // ticked. It also overwrites the count label: 12 apps with 3 ticked read as 12 and 3.
    moveButton->Enable(!ticked.empty());
    deleteButton->Enable(!ticked.empty());
    countLabel->SetLabelText(wxString::Format(U("共 %d 个应用，已勾选 %d 个。"), static_cast<int>(apps.size()),
                                              static_cast<int>(ticked.size())));
}

bool AppBatchDialog::ReloadList() {
    // The ticks must be read before Clear wipes them. They are kept by id because positions can
    // shift: if apps 4, 7 and 9 have 7 and 9 ticked and 7 is gone from the store, 9 moves up a row
    // and keeps its tick.
    const std::vector<int64_t> tickedIds = GetCheckedEntries();
    const std::set<int64_t> keep(tickedIds.begin(), tickedIds.end());
    Result<std::vector<AppEntry>> listed = appRepository.List();
    // Returns before anything is touched, so the old rows and the old apps still match each other.
    if (!listed.Ok()) {
        wxMessageBox(U("读取应用列表失败：\n") + U(listed.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return false;
    }
    apps = std::move(listed).Value();
    appList->Clear();
    for (const AppEntry& app : apps) {
        // The list box is unsorted, so Append puts each row at the same index as its app.
        const int row = appList->Append(RowText(app));
        if (keep.count(app.id)) appList->Check(row);
    }
    appList->Enable(!apps.empty());  // an empty list is no Tab stop
    UpdateSummary();
    return true;
}

void AppBatchDialog::SetAllChecks(bool check) {
    const unsigned rows = appList->GetCount();
    for (unsigned i = 0; i < rows; ++i) appList->Check(i, check);
    UpdateSummary();
}

void AppBatchDialog::OnSelectAll(wxCommandEvent&) { SetAllChecks(true); }
void AppBatchDialog::OnSelectNone(wxCommandEvent&) { SetAllChecks(false); }

void AppBatchDialog::OnMove(wxCommandEvent&) {
    const int index = categoryChoice->GetSelection();
    // Covers an empty category list and a choice with no selection; nothing is written and the
    // label stays.
    if (index == wxNOT_FOUND || static_cast<size_t>(index) >= categories.size()) return;
    const int64_t categoryId = categories[static_cast<size_t>(index)].id;
    int moved = 0;
    {
        // The block ends the batch's life before ReloadList reads the store again.
        WriteBatch batch(appRepository.Storage());  // one command, one commit
        // A refused item is not counted and the loop goes on to the next. With 5 ticked and 1
        // refused, the count is 4 once the commit succeeds.
        for (int64_t id : GetCheckedEntries())
            if (batch.Item<void>([&] { return appRepository.Move(id, categoryId, 0, true); }).Ok()) ++moved;
        // A failed commit stores none of the items, so the successes counted so far are void.
        if (!CommitBatch(batch)) moved = 0;
    }
    // Only ever set, never cleared: a later batch that fails does not hide an earlier one that was
    // stored.
    if (moved > 0) changed = true;
    ReloadList();
    // Must follow ReloadList, whose UpdateSummary writes to the same label. The result stays
    // visible until the ticks change or the list is read again.
    countLabel->SetLabelText(wxString::Format(U("已移动 %d 个应用。"), moved));
}

bool AppBatchDialog::CommitBatch(WriteBatch& batch) {
    const Status committed = batch.Commit();
    if (!committed) {
        wxMessageBox(U("批量操作失败，应用没有改动：\n") + U(committed.ErrorText()), U("错误"), wxOK | wxICON_ERROR,
                     this);
    }
    return committed.Ok();
}

void AppBatchDialog::OnDelete(wxCommandEvent&) {
    // Taken once, before the question, so the number the user confirms and the apps removed come
    // from the same list.
    const std::vector<int64_t> ids = GetCheckedEntries();
    if (ids.empty()) return;
    // No is the default button, so pressing Enter straight away deletes nothing.
    const int answer = wxMessageBox(wxString::Format(U("确定删除选中的 %d 个应用吗？"), static_cast<int>(ids.size())),
                                    U("批量删除"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this);
    if (answer != wxYES) return;
    int deleted = 0;
    {
        WriteBatch batch(appRepository.Storage());  // one command, one commit
        // Counts as OnMove does: refused removals are left out, and a failed commit brings the
        // count back to 0. Apps that could not be removed are still ticked after the reload, ready
        // for another try.
        for (int64_t id : ids)
            if (batch.Item<void>([&] { return appRepository.Remove(id); }).Ok()) ++deleted;
        if (!CommitBatch(batch)) deleted = 0;
    }
    if (deleted > 0) changed = true;
    ReloadList();
    countLabel->SetLabelText(wxString::Format(U("已删除 %d 个应用。"), deleted));
}
