// NotesPanel: construction and layout, the collapsible list, the keyboard shortcuts, and loading
// and opening notes.
#include "ui/notes/notes_panel.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "platform/native_style.h"
#include "store/note_repository.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_controls.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/note_list_pane.h"

// The splitter of the page: a flat sash with a small grip, easy to grab.
class NotesSplitter : public wxSplitterWindow {
public:
    explicit NotesSplitter(wxWindow* parent)
        : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE, "splitter") {}

    // Paints nothing while the list is collapsed, as there is no sash then. The grip takes a third
    // of the height up to 64 DIPs, centred: at 96 DPI a height of 90 gives a grip of 30, and a
    // height of 600 one of 64.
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

    // Accepts 5 DIPs beyond the sash on either side, so a thin sash is still easy to catch. At 96
    // DPI, a sash 5 wide at 280 answers to x from 275 to 290.
    bool SashHitTest(int x, int y) override {
        if (!IsSplit()) return false;
        if (y < 0 || y >= GetClientSize().y) return false;
        const int position = GetSashPosition();
        return x >= position - FromDIP(5) && x <= position + GetSashSize() + FromDIP(5);
    }
};

namespace {

wxPanel* Pane(wxWindow* parent) {
    auto* pane = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    pane->SetBackgroundColour(ThemeBackground);
    return pane;
}

}  // namespace

// BuildUi has to come first, since every later call uses the controls it makes. The list is loaded
// while the splitter is still split, and CollapseList then saves the sash position before it hides
// the list.
NotesPanel::NotesPanel(wxWindow* parent, NoteRepository& repo)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE), repo(repo) {
    SetBackgroundColour(ThemeBackground);
    BuildUi();
    PlaceSidebarToggle();
    LoadNotes(0);
    CollapseList();
    NewNote();
    // Once the page shows, its search gets ready while the program is idle; nothing while hidden.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // RequestMore asks for another idle event while steps are left; without it the next step
        // would wait until some other event arrives.
        if (IsShownOnScreen() && listPane->PrepareSearchStep()) event.RequestMore();
        event.Skip();
    });
}

NotesPanel::~NotesPanel() = default;

void NotesPanel::BuildUi() {
    splitter = new NotesSplitter(this);
    splitter->SetBackgroundColour(ThemeBackground);
    // With gravity 0 the list keeps its width when the window is resized, and the editor takes up
    // the whole difference.
    splitter->SetSashGravity(0);
    splitter->SetMinimumPaneSize(FromDIP(200));
    NoteListPane::Host listHost;
    listHost.newNote = [this] { NewNote(); };
    listHost.showTrash = [this] { ShowTrash(); };
    // Read at the time of the call, so the pane needs no copy of the id that could go stale.
    listHost.shownId = [this] { return currentId; };
    listHost.open = [this](int64_t id) { return OpenNote(id); };
    listHost.focusEditor = [this] { FocusEditor(); };
    listPane = new NoteListPane(splitter, std::move(listHost));

    editorPane = Pane(splitter);
    auto* editorCard = new CardPanel(editorPane, ThemeSurface, ThemeBorder, 6, true);
    NoteEditor::Host editorHost;
    editorHost.save = [this] { SaveNote(); };
    editorHost.showHistory = [this] { ShowHistory(); };
    editorHost.deleteNote = [this] { DeleteNote(); };
    editorHost.exportNote = [this] { ExportNote(); };
    editor = new NoteEditor(editorCard, std::move(editorHost));
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);
    cardSizer->Add(editor, 1, wxEXPAND | wxALL, FromDIP(14));
    editorCard->SetSizer(cardSizer);
    auto* editorSizer = new wxBoxSizer(wxHORIZONTAL);
    editorSizer->Add(editorCard, 1, wxEXPAND | wxLEFT, FromDIP(10));
    editorPane->SetSizer(editorSizer);

    toggle = new SidebarToggle(editorPane);
    // The toggle overlaps the card's left edge; the card must not paint over it.
    platform::ClipSiblingsAbove(reinterpret_cast<uintptr_t>(editorCard->GetHandle()));
    toggle->SetOnClick([this] { ToggleList(); });
    editorPane->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Deferred until the size event has been handled, so the toggle is placed after the sizer
        // has laid out the card.
        CallAfter([this] { PlaceSidebarToggle(); });
    });
    splitter->SplitVertically(listPane, editorPane, FromDIP(280));
    splitter->SetSashPosition(FromDIP(280), true);
    savedSashPosition = splitter->GetSashPosition();
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        // Only positions of the open list are remembered, because ExpandList restores this value.
        if (!listCollapsed && event.GetSashPosition() > 0) savedSashPosition = event.GetSashPosition();
        event.Skip();
    });

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(splitter, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    SetSizer(sizer);
}

// With page 1 of the editor selected, a note that has an id gets the focus in its content, and one
// with id 0 in its title. On another page the panel itself takes the focus.
void NotesPanel::FocusEditor() {
    if (editor->GetSelection() == 1) {
        (currentId != 0 ? editor->ContentField() : editor->TitleField())->SetFocus();
    } else {
        SetFocus();
    }
}

// Returns true when the key was used up. Ctrl with Alt is refused because AltGr arrives as that
// pair on Windows, and typing a character with it must not save or create a note.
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
            // The list is opened first, as a hidden search field cannot take the focus.
            if (listCollapsed) ToggleList();
            listPane->SearchField()->SetFocus();
            listPane->SearchField()->SelectAll();
            return true;
        default:
            return false;
    }
}

bool NotesPanel::ConfirmLeave() { return MaybeSaveChanges(); }

bool NotesPanel::IsDirty() const { return editor->IsDirty(); }

// A failed read returns before anything is changed, so the list and the editor keep what they
// show. A selectId of 0 means the current note: with currentId 7, note 7 is shown again if it is
// still in the list, else the first note.
void NotesPanel::LoadNotes(int64_t selectId) {
    Result<std::vector<Note>> loaded = repo.ListActive();
    if (!loaded) {
        wxMessageBox(U("读取记事列表失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    listPane->SetNotes(std::move(loaded).Value());
    if (listPane->Notes().empty()) {
        listPane->RefreshList(0);
        current = Note{};
        currentId = 0;
        editor->ShowNothing();
        editor->SetStatus(U("暂无记事"), false);
        return;
    }
    const int64_t wanted = selectId != 0 ? selectId : currentId;
    const Note* shown = listPane->FindNote(wanted);
    // Copied, because the pointer leads into the pane's own notes and the pane is refreshed before
    // the note is shown.
    const Note note = shown ? *shown : listPane->Notes().front();
    listPane->RefreshList(note.id);
    ShowNote(note);
}

// Sets current and currentId together; the two must always describe the same note.
void NotesPanel::ShowNote(const Note& note, bool contentShown) {
    current = note;
    currentId = note.id;
    editor->ShowNote(note, contentShown);
}

void NotesPanel::ShowSavedNote(const Note& note, bool contentShown) {
    listPane->ShowSavedNote(note);
    ShowNote(note, contentShown);
}

// Choosing the note already shown does nothing unless it has unsaved changes. False tells the list
// pane that the user stays with the shown note.
bool NotesPanel::OpenNote(int64_t id) {
    if (id == currentId && !editor->IsDirty()) return true;
    if (!MaybeSaveChanges()) return false;
    listPane->SelectRow(id);
    // Looked up only after MaybeSaveChanges, so no pointer into the pane's notes is held across a
    // save.
    if (const Note* note = listPane->FindNote(id)) ShowNote(*note);
    return true;
}

void NotesPanel::ToggleList() {
    if (!splitter || !listPane || !editorPane) return;
    listCollapsed ? ExpandList() : CollapseList();
}

void NotesPanel::ExpandList() {
    const int minPane = splitter->GetMinimumPaneSize();
    // The outer max keeps maxPos from falling below minPane, which std::clamp requires. At 96 DPI
    // with a sash of 5, a width of 1000 allows up to 795, so a saved 900 becomes 795; a width of
    // 300 would give 95 and is raised to 200.
    const int maxPos = std::max(minPane, splitter->GetClientSize().x - minPane - splitter->GetSashSize());
    const int wanted = savedSashPosition > 0 ? savedSashPosition : FromDIP(280);
    const int position = std::clamp(wanted, minPane, maxPos);
    listPane->Show();
    // When the split is refused the list is hidden again and listCollapsed stays as it was.
    if (!splitter->SplitVertically(listPane, editorPane, position)) {
        listPane->Hide();
        return;
    }
    splitter->SetSashPosition(position, true);
    listCollapsed = false;
    PlaceSidebarToggle();
    listPane->SearchField()->SetFocus();
}

void NotesPanel::CollapseList() {
    // Read before Unsplit, which discards the position. The flag is set next, so the sash handler
    // records nothing from here on.
    savedSashPosition = splitter->GetSashPosition();
    listCollapsed = true;
    splitter->Unsplit(listPane);
    listPane->Hide();
    PlaceSidebarToggle();
    FocusEditor();
}

// Reads listCollapsed, so callers set that first. Before the first layout the pane has no size and
// nothing is placed. At 96 DPI a pane 600 high puts the toggle at y 278. Raise keeps it above the
// card it overlaps.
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
