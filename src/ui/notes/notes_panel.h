// The notes page: the note list with its search on the left of a splitter (collapsible), one
// editor for one note on the right. Edits stay in the editor until an explicit save, and every
// save that changes something becomes a new version. The page keeps which note is open and runs
// what involves the store: loading, opening, saving, the unsaved-changes prompt, the history with
// restore, the trash and the export.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "store/note.h"

class NoteEditor;
class NoteListPane;
class NoteRepository;
class NotesSplitter;
class SidebarToggle;
class wxKeyEvent;

class NotesPanel : public wxPanel {
public:
    NotesPanel(wxWindow* parent, NoteRepository& repo);
    ~NotesPanel() override;

    // The content field for a stored note, the title field for a new one, else the panel.
    void FocusEditor();
    // Ctrl+S saves, Ctrl+N starts a new note, Ctrl+F goes to the search; true when used.
    bool HandleShortcut(const wxKeyEvent& event);
    // Asked before the program exits; false keeps it running.
    bool ConfirmLeave();

    bool NewNote();
    bool SaveNote();
    void ShowHistory();
    void DeleteNote();
    void ShowTrash();
    void ExportNote();
    void ToggleList();

    // What the page shows, for its callers and tests.
    int64_t CurrentId() const { return currentId; }
    bool IsDirty() const;
    bool ListCollapsed() const { return listCollapsed; }
    const Note& Current() const { return current; }
    NoteListPane* ListPane() const { return listPane; }
    NoteEditor* Editor() const { return editor; }

private:
    void BuildUi();
    void LoadNotes(int64_t selectId);
    // The note in the editor; contentShown as for NoteEditor::ShowNote.
    void ShowNote(const Note& note, bool contentShown = false);
    // After a save of note: it takes its place in the list, the list is refreshed and the note shown.
    void ShowSavedNote(const Note& note, bool contentShown);
    // Shows note id unless it is shown already, after the unsaved-changes prompt; false when the
    // user keeps the shown note.
    bool OpenNote(int64_t id);
    bool MaybeSaveChanges();
    void PlaceSidebarToggle();
    void CollapseList();
    void ExpandList();

    NoteRepository& repo;
    Note current;
    int64_t currentId = 0;

    NotesSplitter* splitter = nullptr;
    NoteListPane* listPane = nullptr;
    wxWindow* editorPane = nullptr;
    NoteEditor* editor = nullptr;
    SidebarToggle* toggle = nullptr;
    bool listCollapsed = false;
    int savedSashPosition = 0;
};
