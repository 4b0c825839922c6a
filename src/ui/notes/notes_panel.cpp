// NotesPanel: construction and layout, the note list with its search, the collapsible list and
// the keyboard shortcuts.
#include "ui/notes/notes_panel.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/simplebook.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "platform/native_style.h"
#include "store/note_repository.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/pill_label.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_controls.h"
#include "ui/notes/note_list_box.h"
#include "ui/notes/note_text.h"

// The splitter of the page: a flat sash with a small grip, easy to grab.
class NotesSplitter : public wxSplitterWindow {
public:
    explicit NotesSplitter(wxWindow* parent)
        : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE, "splitter") {}

    void DrawSash(wxDC& dc) override {
        const int x = GetSashPosition();
        const int s = GetSashSize();
        const int h = GetClientSize().y;
        if (s <= 0 || h <= 0 || !IsSplit()) return;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ThemeBackground));
        dc.DrawRectangle(x, 0, s, h);
        const int gripHeight = std::min(h / 3, FromDIP(64));
        dc.SetBrush(wxBrush(ThemeBorderStrong));
        dc.DrawRoundedRectangle(x + s / 2 - FromDIP(1), (h - gripHeight) / 2, FromDIP(2), gripHeight, FromDIP(1));
    }

    bool SashHitTest(int x, int y) override {
        if (!IsSplit()) return false;
        if (y < 0 || y >= GetClientSize().y) return false;
        const int position = GetSashPosition();
        return x >= position - FromDIP(5) && x <= position + GetSashSize() + FromDIP(5);
    }
};

namespace {

wxFont Enlarged(wxFont font, int points, bool bold) {
    font.SetPointSize(font.GetPointSize() + points);
    if (bold) font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

wxStaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour, long style = 0) {
    auto* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
    label->SetForegroundColour(colour);
    return label;
}

CardButton* SmallButton(wxWindow* parent, const char* label, ButtonVariant variant, const char* tooltip) {
    auto* button = new CardButton(parent, wxID_ANY, U(label), variant, ButtonSize::Small, ButtonGlyph::None);
    if (tooltip) button->SetToolTip(U(tooltip));
    return button;
}

wxPanel* Pane(wxWindow* parent) {
    auto* pane = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    pane->SetBackgroundColour(ThemeBackground);
    return pane;
}

wxTextCtrl* Field(wxWindow* parent, long style, const char* hint) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE);
    field->SetBackgroundColour(ThemeSurface);
    field->SetForegroundColour(ThemeText);
    if (hint) field->SetHint(U(hint));
    return field;
}

}  // namespace

NotesPanel::NotesPanel(wxWindow* parent, NoteRepository& repo)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE), repo(repo) {
    SetBackgroundColour(ThemeBackground);
    BuildUi();
    PlaceSidebarToggle();
    LoadNotes(0);
    CollapseList();
    NewNote();
}

NotesPanel::~NotesPanel() = default;

void NotesPanel::BuildUi() {
    splitter = new NotesSplitter(this);
    splitter->SetBackgroundColour(ThemeBackground);
    splitter->SetSashGravity(0);
    splitter->SetMinimumPaneSize(FromDIP(200));
    listPane = BuildListPane(splitter);

    auto* editor = Pane(splitter);
    editorPane = editor;
    auto* editorCard = new CardPanel(editor, ThemeSurface, ThemeBorder, 6, true);
    editorBook = new wxSimplebook(editorCard, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    editorBook->SetBackgroundColour(ThemeSurface);
    editorBook->AddPage(BuildEmptyPage(editorBook), "empty");
    editorBook->AddPage(BuildEditorPage(editorBook), "editor");
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);
    cardSizer->Add(editorBook, 1, wxEXPAND | wxALL, FromDIP(14));
    editorCard->SetSizer(cardSizer);
    auto* editorSizer = new wxBoxSizer(wxHORIZONTAL);
    editorSizer->Add(editorCard, 1, wxEXPAND | wxLEFT, FromDIP(10));
    editor->SetSizer(editorSizer);

    toggle = new SidebarToggle(editor);
    // The toggle overlaps the card's left edge; the card must not paint over it.
    platform::ClipSiblingsAbove(reinterpret_cast<uintptr_t>(editorCard->GetHandle()));
    toggle->SetOnClick([this] { ToggleList(); });
    editor->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] { PlaceSidebarToggle(); });
    });

    splitter->SplitVertically(listPane, editorPane, FromDIP(280));
    splitter->SetSashPosition(FromDIP(280), true);
    savedSashPosition = splitter->GetSashPosition();
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        if (!listCollapsed && event.GetSashPosition() > 0) savedSashPosition = event.GetSashPosition();
        event.Skip();
    });

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(splitter, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    SetSizer(sizer);
}

wxWindow* NotesPanel::BuildListPane(wxWindow* parent) {
    wxPanel* pane = Pane(parent);
    auto* card = new CardPanel(pane, ThemeSurface, ThemeBorder, 6, true);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* heading = Label(card, U("我的记事"), ThemeText);
    heading->SetFont(Enlarged(heading->GetFont(), 2, true));
    header->Add(heading, 1, wxALIGN_CENTER_VERTICAL);
    countText = U("0 条");
    countPill = new PillLabel(card, countText, 1);
    header->Add(countPill, 0, wxALIGN_CENTER_VERTICAL);
    CardButton* newButton = SmallButton(card, "新建", ButtonVariant::Primary, nullptr);
    header->Add(newButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    trashButton = SmallButton(card, "回收站", ButtonVariant::Secondary, nullptr);
    header->Add(trashButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    cardSizer->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    searchBox = new SearchBox(card, 36);
    searchCtrl = searchBox->GetSearchCtrl();
    searchCtrl->SetDescriptiveText(U("搜索标题或正文..."));
    searchCtrl->SetFont(Enlarged(searchCtrl->GetFont(), 1, false));
    cardSizer->Add(searchBox, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
    cardSizer->AddSpacer(FromDIP(8));

    listBook = new wxSimplebook(card, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    listBook->SetBackgroundColour(ThemeSurface);
    listBox = new NoteListBox(listBook);
    listBook->AddPage(listBox, "notes");
    auto* emptyPage = new wxPanel(listBook);
    emptyPage->SetBackgroundColour(ThemeSurface);
    auto* emptySizer = new wxBoxSizer(wxVERTICAL);
    emptyListText = Label(emptyPage, U("还没有记事\n点击上方「新建」开始"), ThemeTextMuted, wxALIGN_CENTRE_HORIZONTAL);
    emptySizer->AddStretchSpacer(1);
    emptySizer->Add(emptyListText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(16));
    emptySizer->AddStretchSpacer(1);
    emptyPage->SetSizer(emptySizer);
    listBook->AddPage(emptyPage, "empty");
    cardSizer->Add(listBook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));

    cardSizer->Add(Label(card, U("Ctrl+F 搜索 · Ctrl+S 保存"), ThemeTextMuted), 0, wxLEFT | wxRIGHT | wxBOTTOM,
                   FromDIP(12));
    card->SetSizer(cardSizer);
    auto* paneSizer = new wxBoxSizer(wxHORIZONTAL);
    paneSizer->Add(card, 1, wxEXPAND | wxRIGHT, FromDIP(4));
    pane->SetSizer(paneSizer);

    newButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewNote(); });
    trashButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowTrash(); });
    listBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnNoteSelected(); });
    searchCtrl->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnSearchText(); });
    searchCtrl->Bind(wxEVT_SEARCH, [this](wxCommandEvent&) { OnSearchEnter(); });
    return pane;
}

wxWindow* NotesPanel::BuildEmptyPage(wxWindow* parent) {
    auto* page = new wxPanel(parent);
    page->SetBackgroundColour(ThemeSurface);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer(2);
    sizer->Add(new NoteGlyph(page, 56), 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, FromDIP(12));
    wxStaticText* heading = Label(page, U("开始记录"), ThemeText);
    heading->SetFont(Enlarged(heading->GetFont(), 4, true));
    sizer->Add(heading, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, FromDIP(6));
    sizer->Add(Label(page, U("选择已有记事，或新建一条开始记录。\n每次保存都会生成只读历史版本。"), ThemeTextMuted,
                     wxALIGN_CENTRE_HORIZONTAL),
               0, wxALIGN_CENTER_HORIZONTAL);
    sizer->AddStretchSpacer(3);
    page->SetSizer(sizer);
    return page;
}

wxWindow* NotesPanel::BuildEditorPage(wxWindow* parent) {
    auto* page = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    page->SetBackgroundColour(ThemeSurface);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    versionPill = new PillLabel(page, "v1", 0);
    header->Add(versionPill, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
    metaLine = Label(page, wxString(), ThemeTextMuted);
    header->Add(metaLine, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    titleField = Field(page, 0, "输入标题...");
    titleField->SetFont(Enlarged(titleField->GetFont(), 5, true));
    titleField->SetMinSize(wxSize(-1, FromDIP(38)));
    sizer->Add(titleField, 0, wxEXPAND | wxBOTTOM, FromDIP(2));
    auto* divider = new wxPanel(page);
    divider->SetBackgroundColour(ThemeBorder);
    divider->SetMinSize(wxSize(-1, FromDIP(1)));
    sizer->Add(divider, 0, wxEXPAND | wxBOTTOM, FromDIP(8));

    auto* tags = new wxBoxSizer(wxHORIZONTAL);
    tags->Add(Label(page, U("标签"), ThemeTextMuted), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    tagsField = Field(page, 0, "可选，例如：工作, 项目");
    tags->Add(tagsField, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(12));
    pinnedBox = new wxCheckBox(page, wxID_ANY, U("置顶"));
    tags->Add(pinnedBox, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(tags, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    contentField = Field(page, wxTE_MULTILINE, nullptr);
    contentField->SetFont(Enlarged(contentField->GetFont(), 1, false));
    contentField->SetMinSize(wxSize(-1, FromDIP(140)));
    sizer->Add(contentField, 1, wxEXPAND | wxBOTTOM, FromDIP(8));

    auto* footer = new wxBoxSizer(wxHORIZONTAL);
    statusLine = Label(page, wxString(), ThemeTextMuted);
    footer->Add(statusLine, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    deleteButton = SmallButton(page, "删除", ButtonVariant::Secondary, "移入回收站");
    footer->Add(deleteButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    exportButton = SmallButton(page, "导出", ButtonVariant::Secondary, nullptr);
    footer->Add(exportButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    historyButton = SmallButton(page, "历史", ButtonVariant::Secondary, "查看历史版本");
    footer->Add(historyButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    saveButton = SmallButton(page, "保存", ButtonVariant::Primary, "保存为新版本");
    footer->Add(saveButton, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(footer, 0, wxEXPAND);
    page->SetSizer(sizer);

    titleField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkDirty(&edited.title); });
    tagsField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkDirty(&edited.tags); });
    contentField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkDirty(&edited.content); });
    pinnedBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { MarkDirty(); });
    deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteNote(); });
    exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportNote(); });
    historyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHistory(); });
    saveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveNote(); });
    return page;
}

void NotesPanel::FocusEditor() {
    if (editorBook->GetSelection() == 1) {
        (currentId != 0 ? contentField : titleField)->SetFocus();
    } else {
        SetFocus();
    }
}

bool NotesPanel::HandleShortcut(const wxKeyEvent& event) {
    if (!event.ControlDown() || event.AltDown()) return false;
    switch (event.GetKeyCode()) {
        case 'S':
        case 's':
            SaveNote();
            return true;
        case 'N':
        case 'n':
            NewNote();
            return true;
        case 'F':
        case 'f':
            if (listCollapsed) ToggleList();
            searchCtrl->SetFocus();
            searchCtrl->SelectAll();
            return true;
        default:
            return false;
    }
}

bool NotesPanel::ConfirmLeave() { return MaybeSaveChanges(); }

wxString NotesPanel::StatusText() const { return statusLine->GetLabelText(); }
wxString NotesPanel::CountText() const { return countText; }
wxString NotesPanel::EmptyListText() const {
    return listBook->GetSelection() == 1 ? emptyListText->GetLabelText() : wxString();
}

void NotesPanel::ApplyFilter() {
    filteredNotes = FilterNotes(allNotes, searchTexts, searchCtrl ? searchCtrl->GetValue() : "");
}

int NotesPanel::IndexOfNote(int64_t id) const {
    if (id == 0) return -1;
    for (size_t i = 0; i < filteredNotes.size(); ++i) {
        if (filteredNotes[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

const Note* NotesPanel::FindNote(int64_t id) const {
    for (const Note& note : allNotes) {
        if (note.id == id) return &note;
    }
    return nullptr;
}

void NotesPanel::SelectRow(int64_t id) {
    suppressEvents = true;
    listBox->SetSelection(IndexOfNote(id));
    suppressEvents = false;
}

void NotesPanel::RefreshList(int64_t selectId) {
    ApplyFilter();
    listBox->SetNotes(filteredNotes);
    wxString query = searchCtrl->GetValue();
    const bool searching = !query.Trim(true).Trim(false).empty();
    countText = searching ? wxString::Format(U("%d / %d 条"), static_cast<int>(filteredNotes.size()),
                                             static_cast<int>(allNotes.size()))
                          : wxString::Format(U("%d 条"), static_cast<int>(allNotes.size()));
    countPill->SetText(countText);
    if (filteredNotes.empty()) {
        emptyListText->SetLabelText(allNotes.empty() ? U("还没有记事\n点击上方「新建」开始") : U("没有匹配的记事\n尝试其他关键词"));
        listBook->ChangeSelection(1);
        listBook->GetPage(1)->Layout();
        return;
    }
    listBook->ChangeSelection(0);
    SelectRow(selectId);
}

void NotesPanel::LoadNotes(int64_t selectId) {
    Result<std::vector<Note>> loaded = repo.ListActive();
    if (!loaded) {
        wxMessageBox(U("读取记事列表失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    allNotes = std::move(loaded).Value();
    searchTexts = MakeSearchTexts(allNotes);
    if (allNotes.empty()) {
        RefreshList(0);
        ClearEditor();
        SetStatus(U("暂无记事"), false);
        return;
    }
    const int64_t wanted = selectId != 0 ? selectId : currentId;
    const Note* shown = FindNote(wanted);
    const Note note = shown ? *shown : allNotes.front();
    RefreshList(note.id);
    ShowNote(note);
}

void NotesPanel::ShowSavedNote(const Note& note, bool contentShown) {
    // Only this note changed, so it moves to its place in the repository's order with its search
    // text made again, and the other notes are neither read nor lower-cased again.
    auto at = std::find_if(allNotes.begin(), allNotes.end(), [&](const Note& n) { return n.id == note.id; });
    if (at != allNotes.end()) {
        searchTexts.erase(searchTexts.begin() + (at - allNotes.begin()));
        allNotes.erase(at);
    }
    at = std::lower_bound(allNotes.begin(), allNotes.end(), note, NoteRepository::ListedBefore);
    searchTexts.insert(searchTexts.begin() + (at - allNotes.begin()), MakeSearchText(note));
    allNotes.insert(at, note);
    RefreshList(note.id);
    ShowNote(note, contentShown);
}

void NotesPanel::OnNoteSelected() {
    if (suppressEvents) return;
    const int row = listBox->GetSelection();
    if (row < 0 || row >= static_cast<int>(filteredNotes.size())) return;
    const int64_t id = filteredNotes[row].id;
    if (id == currentId && !dirty) return;
    if (!MaybeSaveChanges()) {
        SelectRow(currentId);
        return;
    }
    SelectRow(id);
    if (const Note* note = FindNote(id)) ShowNote(*note);
}

void NotesPanel::OnSearchText() {
    if (suppressEvents) return;
    RefreshList(currentId);
}

void NotesPanel::OnSearchEnter() {
    if (suppressEvents) return;
    ApplyFilter();
    if (filteredNotes.empty()) return;
    const int64_t id = filteredNotes.front().id;
    if (id != currentId || dirty) {
        if (!MaybeSaveChanges()) return;
        SelectRow(id);
        if (const Note* note = FindNote(id)) ShowNote(*note);
    }
    contentField->SetFocus();
}

void NotesPanel::ToggleList() {
    if (!splitter || !listPane || !editorPane) return;
    listCollapsed ? ExpandList() : CollapseList();
}

void NotesPanel::ExpandList() {
    const int minPane = splitter->GetMinimumPaneSize();
    const int maxPos = std::max(minPane, splitter->GetClientSize().x - minPane - splitter->GetSashSize());
    const int wanted = savedSashPosition > 0 ? savedSashPosition : FromDIP(280);
    const int position = std::clamp(wanted, minPane, maxPos);
    listPane->Show();
    if (!splitter->SplitVertically(listPane, editorPane, position)) {
        listPane->Hide();
        return;
    }
    splitter->SetSashPosition(position, true);
    listCollapsed = false;
    PlaceSidebarToggle();
    searchCtrl->SetFocus();
}

void NotesPanel::CollapseList() {
    savedSashPosition = splitter->GetSashPosition();
    listCollapsed = true;
    splitter->Unsplit(listPane);
    listPane->Hide();
    PlaceSidebarToggle();
    FocusEditor();
}

void NotesPanel::PlaceSidebarToggle() {
    if (!toggle || !editorPane) return;
    const wxSize client = editorPane->GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    const wxSize size = FromDIP(wxSize(18, 44));
    toggle->SetCollapsed(listCollapsed);
    toggle->SetSize(FromDIP(1), (client.y - size.y) / 2, size.x, size.y);
    toggle->Show();
    toggle->Raise();
}

void NotesPanel::SetStatus(const wxString& text, bool accent) {
    if (!statusLine) return;
    statusLine->SetLabelText(text);
    statusLine->SetForegroundColour(accent ? ThemeAccentText : ThemeTextMuted);
    statusLine->Refresh();
}
