// The notes page: the note list with its search on the left of a splitter (collapsible), one
// editor for one note on the right. Edits stay in the editor until an explicit save, and every
// save that changes something becomes a new version.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/panel.h>

#include "store/note.h"
#include "ui/notes/note_text.h"

class CardButton;
class NoteListBox;
class NoteRepository;
class NotesSplitter;
class PillLabel;
class SearchBox;
class SidebarToggle;
class wxCheckBox;
class wxKeyEvent;
class wxSearchCtrl;
class wxSimplebook;
class wxStaticText;
class wxTextCtrl;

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
    bool IsDirty() const { return dirty; }
    bool ListCollapsed() const { return listCollapsed; }
    const Note& Current() const { return current; }
    wxTextCtrl* TitleField() const { return titleField; }
    wxTextCtrl* ContentField() const { return contentField; }
    wxTextCtrl* TagsField() const { return tagsField; }
    wxCheckBox* PinnedBox() const { return pinnedBox; }
    wxSearchCtrl* SearchField() const { return searchCtrl; }
    NoteListBox* List() const { return listBox; }
    wxString StatusText() const;
    wxString CountText() const;
    wxString EmptyListText() const;

private:
    void BuildUi();
    wxWindow* BuildListPane(wxWindow* parent);
    wxWindow* BuildEmptyPage(wxWindow* parent);
    wxWindow* BuildEditorPage(wxWindow* parent);

    void LoadNotes(int64_t selectId);
    // After a save of note: it takes its place in allNotes, the list is refreshed and the note shown.
    void ShowSavedNote(const Note& note, bool contentShown);
    void RefreshList(int64_t selectId);
    void ApplyFilter();
    int IndexOfNote(int64_t id) const;
    const Note* FindNote(int64_t id) const;
    void SelectRow(int64_t id);
    void OnNoteSelected();
    void OnSearchText();
    void OnSearchEnter();
    void PlaceSidebarToggle();
    void CollapseList();
    void ExpandList();
    void SetStatus(const wxString& text, bool accent);

    // edited: the text field that changed, if any.
    void MarkDirty(bool* edited = nullptr);
    // contentShown: the content field holds the note's content already; it is not filled again
    // and keeps its caret and scroll position.
    void ShowNote(const Note& note, bool contentShown = false);
    void ClearEditor();
    // The title, content, tags and pin fields from note, without change events; the content
    // field only when it does not show the note's content already.
    void FillFields(const Note& note, bool contentShown = false);
    void SetEditorEnabled(bool fields, bool storedNote);
    bool MaybeSaveChanges();
    // The status for the shown note: text, then a notice when a field shows its text only
    // approximately.
    void SetNoteStatus(const wxString& text, bool accent);

    NoteRepository& repo;
    std::vector<Note> allNotes;
    std::vector<NoteSearchText> searchTexts;  // one per entry of allNotes
    std::vector<Note> filteredNotes;
    Note current;
    int64_t currentId = 0;
    bool dirty = false;
    // The text fields the user changed since the note was shown. A field left alone saves the
    // stored text byte for byte, also where it shows that text only approximately.
    struct EditedFields {
        bool title = false;
        bool content = false;
        bool tags = false;
    } edited;
    bool suppressEvents = false;

    NoteListBox* listBox = nullptr;
    SearchBox* searchBox = nullptr;
    wxSearchCtrl* searchCtrl = nullptr;
    NotesSplitter* splitter = nullptr;
    wxWindow* listPane = nullptr;
    wxWindow* editorPane = nullptr;
    SidebarToggle* toggle = nullptr;
    wxSimplebook* listBook = nullptr;
    wxSimplebook* editorBook = nullptr;
    CardButton* saveButton = nullptr;
    CardButton* historyButton = nullptr;
    CardButton* deleteButton = nullptr;
    CardButton* trashButton = nullptr;
    CardButton* exportButton = nullptr;
    wxCheckBox* pinnedBox = nullptr;
    wxTextCtrl* tagsField = nullptr;
    PillLabel* countPill = nullptr;
    PillLabel* versionPill = nullptr;
    wxStaticText* emptyListText = nullptr;
    wxStaticText* metaLine = nullptr;
    wxStaticText* statusLine = nullptr;
    wxTextCtrl* titleField = nullptr;
    wxTextCtrl* contentField = nullptr;
    bool listCollapsed = false;
    int savedSashPosition = 0;
    wxString countText;
};
