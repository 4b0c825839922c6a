/*
 * Builds two modal dialogs over a NoteRepository. Each reads its rows once its controls exist,
 * keeps them in a vector in list order, and uses the selected row as the index into that vector.
 * The history dialog shows the selected version and, after a confirmed restore, keeps a copy for
 * its caller and closes with wxID_OK. The trash dialog changes the repository itself and stays
 * open: each successful action goes through ShowRemoved, which reads the trash again, selects a
 * row and updates the buttons.
 */
#include "ui/notes/note_dialogs.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "store/note_repository.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/icons.h"
#include "ui/kit/pill_label.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_text.h"
#include "ui/notes/version_list_box.h"

namespace {

// The font comes in by value, so the caller's font keeps its size and weight. points is added to
// the current size: a 9 point font with 4 becomes 13.
wxFont Enlarged(wxFont font, int points, bool bold) {
    font.SetPointSize(font.GetPointSize() + points);
    if (bold) font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// The read-only views, and the cards around them: a click puts the caret in a view to select and
// copy, but Tab passes them by (a card too, which would take the focus itself where its views
// refuse it), so the keys go from the versions straight to the buttons.
class ReadOnlyView : public wxTextCtrl {
public:
    ReadOnlyView(wxWindow* parent, long style)
        : wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                     style | wxTE_READONLY | wxBORDER_NONE) {}
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

class ReadOnlyCard : public CardPanel {
public:
    using CardPanel::CardPanel;
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

// A read-only field on the light surface inside a borderless rounded box.
wxTextCtrl* ReadOnlyBox(wxWindow* parent, wxSizer* sizer, long style, const wxFont& font, int minHeight,
                        int margin, int proportion) {
    auto* box = new ReadOnlyCard(parent, ThemeSurfaceAlt, wxNullColour, 6, false);
    auto* view = new ReadOnlyView(box, style);
    view->SetBackgroundColour(ThemeSurfaceAlt);
    view->SetForegroundColour(ThemeText);
    view->SetFont(font);
    // The height is for the text view alone and the margin comes on top: the title's 34 DIP with a
    // margin of 8 needs 50 DIP inside its box.
    view->SetMinSize(wxSize(-1, parent->FromDIP(minHeight)));
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(view, 1, wxEXPAND | wxALL, parent->FromDIP(margin));
    box->SetSizer(inner);
    // A box of fixed height (proportion 0) keeps an 8 DIP gap to what follows it. A stretching one
    // is the last in its card and gets no gap: with neither side flagged, the border value has no
    // effect.
    sizer->Add(box, proportion, wxEXPAND | (proportion ? 0 : wxBOTTOM), parent->FromDIP(8));
    return view;
}

wxString TitleOrUntitled(const std::string& title) { return title.empty() ? U("(无标题)") : U(title); }

}  // namespace

NoteHistoryDialog::NoteHistoryDialog(wxWindow* parent, NoteRepository& repo, int64_t noteId, const wxString& title)
    : wxDialog(parent, wxID_ANY, U("历史版本"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      repo_(repo),
      noteId_(noteId) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeBackground);
    // With no title given, the plain caption from the constructor's base call stays.
    if (!title.empty()) SetTitle(U("历史版本 - ") + title);
    const auto dip = [this](int d) { return FromDIP(d); };

    auto* left = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    left->SetMinSize(wxSize(dip(230), -1));
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    auto* heading = new wxStaticText(left, wxID_ANY, U("版本记录"));
    heading->SetFont(Enlarged(GetFont(), 2, true));
    heading->SetForegroundColour(ThemeText);
    header->Add(heading, 1, wxALIGN_CENTER_VERTICAL);
    // The count here, like the version pill's v1 below, only fills the place until LoadVersions
    // sets the real text.
    countPill_ = new PillLabel(left, U("0 个版本"), 1);
    header->Add(countPill_, 0, wxALIGN_CENTER_VERTICAL);
    leftSizer->Add(header, 0, wxEXPAND | wxALL, dip(12));
    list_ = new VersionListBox(left);
    leftSizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    auto* hint = new wxStaticText(left, wxID_ANY, U("只读 · 按保存时间倒序"));
    hint->SetForegroundColour(ThemeTextMuted);
    leftSizer->Add(hint, 0, wxLEFT | wxRIGHT | wxBOTTOM, dip(12));
    left->SetSizer(leftSizer);

    auto* right = new ReadOnlyCard(this, ThemeSurface, ThemeBorder, 6, true);
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    versionPill_ = new PillLabel(right, "v1", 0);
    top->Add(versionPill_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    savedLabel_ = new wxStaticText(right, wxID_ANY, wxString());
    savedLabel_->SetForegroundColour(ThemeTextMuted);
    top->Add(savedLabel_, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(new PillLabel(right, U("只读"), 1), 0, wxALIGN_CENTER_VERTICAL);
    rightSizer->Add(top, 0, wxEXPAND | wxBOTTOM, dip(8));
    titleView_ = ReadOnlyBox(right, rightSizer, 0, Enlarged(GetFont(), 4, true), 34, 8, 0);
    contentView_ = ReadOnlyBox(right, rightSizer, wxTE_MULTILINE, Enlarged(GetFont(), 1, false), 140, 10, 1);
    right->SetSizer(rightSizer);

    auto* cards = new wxBoxSizer(wxHORIZONTAL);
    // Extra width goes to the texts: the version card has proportion 0 and a 230 DIP minimum, the
    // right card takes the rest.
    cards->Add(left, 0, wxEXPAND | wxRIGHT, dip(10));
    cards->Add(right, 1, wxEXPAND);

    auto* buttons = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    buttons->SetBackgroundColour(ThemeBackground);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer();
    restore_ = new CardButton(buttons, wxID_ANY, U("恢复此版本"), ButtonVariant::Primary, ButtonSize::Small,
                              ButtonGlyph::None);
    buttonRow->Add(restore_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(6));
    // The id is the one given to SetEscapeId below, so that Escape and this button end the dialog
    // with the same result.
    auto* close = new CardButton(buttons, wxID_CANCEL, U("关闭"), ButtonVariant::Secondary, ButtonSize::Small,
                                 ButtonGlyph::None);
    buttonRow->Add(close, 0, wxALIGN_CENTER_VERTICAL);
    buttons->SetSizer(buttonRow);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(cards, 1, wxEXPAND | wxALL, dip(14));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(14));
    SetSizer(sizer);
    SetEscapeId(wxID_CANCEL);
    EscapeClicksCardButton(*this);

    restore_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRestore(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnVersionSelected(); });
    // Enter on a version does what its button does (nothing for the newest, which it disables).
    list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // HasAnyModifiers counts Shift too, so only a bare Enter is taken here. All other keys are
        // skipped on to the list, which needs them to move its selection. A bare Enter is consumed
        // even when the button is disabled.
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        if (restore_->IsEnabled()) OnRestore();
    });

    SizeOnDisplay(this, wxSize(620, 400), wxSize(820, 560));
    // Runs after the controls are built and bound, since it writes to the list, both pills, the
    // label and the two views.
    LoadVersions();
    list_->SetFocus();
}

NoteHistoryDialog::~NoteHistoryDialog() = default;

void NoteHistoryDialog::LoadVersions() {
    Result<std::vector<NoteVersion>> loaded = repo_.ListVersions(noteId_);
    // On a failed read versions_ stays empty, so the row checks in OnVersionSelected and OnRestore
    // turn every row away, and the dialog can still be closed.
    if (!loaded) {
        wxMessageBox(U("读取历史版本失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    versions_ = std::move(loaded).Value();
    countPill_->SetText(wxString::Format(U("%d 个版本"), static_cast<int>(versions_.size())));
    list_->SetVersions(versions_);
    // This call serves the empty case, which returns below: with no versions no row passes the
    // test, and the button is disabled.
    UpdateRestore();
    if (versions_.empty()) {
        versionPill_->SetText(U("—"));
        savedLabel_->SetLabelText(U("没有历史版本"));
        titleView_->ChangeValue(wxString());
        contentView_->ChangeValue(wxString());
        return;
    }
    // The first row is shown by a direct call, so the views are filled without waiting for a
    // selection event.
    list_->SetSelection(0);
    ShowVersion(versions_.front());
    // Asked again now that row 0 is selected: the dialog opens with the button disabled until an
    // older version is chosen.
    UpdateRestore();
}

void NoteHistoryDialog::UpdateRestore() {
    // The newest version is what the note holds: restoring it would change nothing.
    const int row = list_->GetSelection();
    // With three versions, rows 1 and 2 enable the button. Row 0 is the newest, and no selection
    // gives a negative row: both disable it.
    restore_->Enable(row > 0 && row < static_cast<int>(versions_.size()));
}

void NoteHistoryDialog::ShowVersion(const NoteVersion& version) {
    versionPill_->SetText(wxString::Format("v%d", version.version));
    savedLabel_->SetLabelText(U("保存于 ") + U(version.saved_at));
    titleView_->ChangeValue(ShownText(version.title));
    contentView_->ChangeValue(ShownText(version.content));
    // Puts the caret and the view back at the start, so that a long version opens at its top
    // wherever the previous one was left.
    contentView_->SetInsertionPoint(0);
    contentView_->ShowPosition(0);
    // The pill and the label change width with their text, as from v9 to v10, so the row is laid
    // out again.
    Layout();
}

void NoteHistoryDialog::OnVersionSelected() {
    const int row = list_->GetSelection();
    // Updated before the row check, so that losing the selection also disables the button. The
    // views then keep the version shown last.
    UpdateRestore();
    if (row < 0 || row >= static_cast<int>(versions_.size())) return;
    ShowVersion(versions_[row]);
}

void NoteHistoryDialog::OnRestore() {
    const int row = list_->GetSelection();
    // The row is checked here as well, because both the button and the Enter key lead here, and
    // versions_ must not be indexed with a missing row.
    if (row < 0 || row >= static_cast<int>(versions_.size())) return;
    const NoteVersion& version = versions_[row];
    // No is the default answer, so a second Enter right after the one that opened the question
    // restores nothing.
    const int answer = wxMessageBox(
        wxString::Format(U("确定把版本 v%d 恢复为当前版本吗？\n\n当前内容会先保存为新版本，恢复操作也会生成一个新版本。"),
                         version.version),
        U("恢复历史版本"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
    if (answer != wxYES) return;
    // Set only after a yes and before the dialog ends, so a caller that gets wxID_OK finds the
    // version in SelectedVersion. On every other way out the optional stays empty.
    selectedVersion_ = version;
    EndDialog(wxID_OK);
}

NoteTrashDialog::NoteTrashDialog(wxWindow* parent, NoteRepository& repo)
    : wxDialog(parent, wxID_ANY, U("回收站"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      repo_(repo) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeBackground);
    const auto dip = [this](int d) { return FromDIP(d); };

    wxPanel* header = CreateDialogHeader(this, U("回收站"), U("已删除的记事可以恢复，或永久删除后不可再找回。"));

    auto* card = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);
    // Single selection lets SelectedNote take the first selected row as the only one.
    list_ = new ReportList(card, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE);
    list_->SetBackgroundColour(ThemeSurface);
    list_->SetForegroundColour(ThemeText);
    // The order of the columns is the one Reload fills by number: 0 title, 1 version, 2 deletion
    // time, 3 update time. Moving a column means changing both places.
    list_->AppendColumn(U("标题"), wxLIST_FORMAT_LEFT, dip(280));
    list_->AppendColumn(U("版本"), wxLIST_FORMAT_LEFT, dip(60));
    list_->AppendColumn(U("删除时间"), wxLIST_FORMAT_LEFT, dip(150));
    list_->AppendColumn(U("更新时间"), wxLIST_FORMAT_LEFT, dip(150));
    cardSizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, dip(14));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    status_ = new wxStaticText(card, wxID_ANY, wxString());
    status_->SetForegroundColour(ThemeTextMuted);
    status_->SetFont(SmallerFont(GetFont()));
    row->Add(status_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(10));
    // Adds a button to the right end of the row, with gap as the space after it; the last one
    // passes 0 to end flush with the card's margin. The calls below also set the order in which
    // Tab visits the buttons.
    const auto addButton = [&](const char* label, ButtonVariant variant, int gap, int id = wxID_ANY) {
        auto* button = new CardButton(card, id, U(label), variant, ButtonSize::Normal, ButtonGlyph::None);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(gap));
        return button;
    };
    restore_ = addButton("恢复", ButtonVariant::Secondary, 6);
    deleteForever_ = addButton("永久删除", ButtonVariant::Secondary, 6);
    emptyTrash_ = addButton("清空回收站", ButtonVariant::Secondary, 6);
    close_ = addButton("关闭", ButtonVariant::Primary, 0, wxID_CLOSE);
    cardSizer->Add(row, 0, wxEXPAND | wxALL, dip(14));
    card->SetSizer(cardSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxALL, dip(16));
    sizer->Add(card, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(16));
    SetSizer(sizer);

    restore_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRestore(); });
    deleteForever_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteForever(); });
    emptyTrash_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEmptyTrash(); });
    close_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); });
    SetEscapeId(wxID_CLOSE);
    EscapeClicksCardButton(*this);
    // Activating a row, by double click or Enter, restores the note without a question, just as
    // the button does.
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnRestore(); });
    // These events can also arrive while Reload clears and refills the list, when rows and notes_
    // don't match yet. UpdateButtons copes because SelectedNote checks the row against notes_, and
    // Reload calls it again at the end.
    const auto selectionChanged = [this](wxListEvent& event) {
        UpdateButtons();
        event.Skip();
    };
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);

    SizeOnDisplay(this, wxSize(700, 420), wxSize(820, 520));
    Reload();
    // An empty list takes no focus: 关闭, the one button that does something then.
    if (notes_.empty()) {
        close_->SetFocus();
    } else {
        list_->SetFocus();
    }
}

NoteTrashDialog::~NoteTrashDialog() = default;

void NoteTrashDialog::Reload() {
    Result<std::vector<Note>> loaded = repo_.ListTrash();
    // A failed read returns before anything is changed, so the rows, notes_ and the status line
    // still belong together.
    if (!loaded) {
        wxMessageBox(U("读取回收站失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    // Taken before DeleteAllItems, which loses the selection.
    const long selectedRow = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    notes_ = std::move(loaded).Value();
    list_->DeleteAllItems();
    for (size_t i = 0; i < notes_.size(); ++i) {
        const Note& note = notes_[i];
        // Row i always stands for notes_[i]. SelectedNote relies on this, so sorting or filtering
        // the list alone would make the actions hit the wrong note.
        const long index = static_cast<long>(i);
        list_->InsertItem(index, TitleOrUntitled(note.title));
        list_->SetItem(index, 1, wxString::Format("v%d", note.version));
        list_->SetItem(index, 2, U(note.deleted_at));
        list_->SetItem(index, 3, U(note.updated_at));
    }
    status_->SetLabelText(notes_.empty() ? U("回收站为空。")
                                         : wxString::Format(U("共 %d 条已删除记事。"), static_cast<int>(notes_.size())));
    // A row is always selected, so that 恢复 works at once and the arrow keys move from it: the
    // first on opening; after a restore or a delete, the one now in the removed row's place.
    if (!notes_.empty()) {
        // With no selection yet, -1 becomes row 0. If the last of three notes (row 2) was removed,
        // two are left and 2 becomes 1. The check for an empty list must stay: it would give an
        // upper bound of -1, below the lower one, which std::clamp doesn't allow.
        const long row = std::clamp(selectedRow, 0L, static_cast<long>(notes_.size()) - 1);
        const long state = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
        list_->SetItemState(row, state, state);
        list_->EnsureVisible(row);
    }
    // Called directly because an emptied list gets no new selection, and so no selection event to
    // disable the buttons.
    UpdateButtons();
}

// The pointer leads into notes_ and holds only until the next Reload replaces the vector. It is
// null when no row is selected or the row lies outside notes_.
const Note* NoteTrashDialog::SelectedNote() const {
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || row >= static_cast<long>(notes_.size())) return nullptr;
    return &notes_[row];
}

void NoteTrashDialog::UpdateButtons() {
    const bool selected = SelectedNote() != nullptr;
    restore_->Enable(selected);
    deleteForever_->Enable(selected);
    // Emptying depends on the notes alone, not on a selection.
    emptyTrash_->Enable(!notes_.empty());
}

void NoteTrashDialog::OnRestore() {
    const Note* note = SelectedNote();
    // A double click or Enter in the list gets here without passing the button, so its disabled
    // state alone isn't enough.
    if (!note) return;
    if (const Status restored = repo_.Restore(note->id); !restored) {
        wxMessageBox(U("恢复记事失败：\n") + U(restored.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    // From here on note must not be used: ShowRemoved reloads notes_, which it points into.
    ShowRemoved("记事已恢复。");
}

void NoteTrashDialog::OnDeleteForever() {
    const Note* note = SelectedNote();
    if (!note) return;
    // The title goes in as an argument, not as part of the format, so a percent sign in it is
    // shown as typed. No is the default answer.
    const int answer = wxMessageBox(
        wxString::Format(U("确定永久删除「%s」吗？\n\n删除后无法恢复。"), TitleOrUntitled(note->title)), U("永久删除"),
        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this);
    if (answer != wxYES) return;
    // note is still good after the question, since notes_ is replaced only in ShowRemoved below.
    // On failure the list stays as it was, with the same row selected for another try.
    if (const Status deleted = repo_.DeleteForever(note->id); !deleted) {
        wxMessageBox(U("永久删除失败：\n") + U(deleted.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    ShowRemoved("记事已永久删除。");
}

void NoteTrashDialog::OnEmptyTrash() {
    if (notes_.empty()) return;
    const int answer = wxMessageBox(U("确定清空回收站吗？\n\n所有已删除记事将永久删除，无法恢复。"), U("清空回收站"),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this);
    if (answer != wxYES) return;
    // Unlike the two actions above, this passes no id and needs no selected row.
    if (const Status emptied = repo_.EmptyTrash(); !emptied) {
        wxMessageBox(U("清空回收站失败：\n") + U(emptied.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    ShowRemoved("回收站已清空。");
}

// The list's last note gone, neither the list nor the buttons that act on a note take the focus,
// wherever it was: 关闭, the one button left that does something, takes it.
void NoteTrashDialog::ShowRemoved(const char* status) {
    Reload();
    // Must follow Reload, which writes the number of notes to the same line and would replace this
    // message.
    status_->SetLabelText(U(status));
    if (notes_.empty()) close_->SetFocus();
}
