// The left pane of the notes page: the heading with the count and the new and trash buttons, the
// search field, and the list of the notes that match it (or a text when none does). It holds the
// page's active notes with their search texts; which note is shown, and whether another may be,
// the page decides through the Host.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/panel.h>

#include "store/note.h"
#include "ui/notes/note_text.h"

class CardButton;
class NoteListBox;
class PillLabel;
class SearchBox;
class wxSearchCtrl;
class wxSimplebook;
class wxStaticText;

class NoteListPane : public wxPanel {
public:
    // What the pane asks of the page.
    struct Host {
        std::function<void()> newNote;
        std::function<void()> showTrash;
        // The note the editor shows, 0 for none.
        std::function<int64_t()> shownId;
        // Shows note id, a row chosen or the first match of Enter in the search; false when the
        // user keeps the note shown.
        std::function<bool(int64_t id)> open;
        std::function<void()> focusEditor;
    };

    NoteListPane(wxWindow* parent, Host host);
    ~NoteListPane() override;

    // notes in the repository's order.
    void SetNotes(std::vector<Note> notes);
    // After a save of note: it takes its place in the notes, with its search text made again.
    void PlaceNote(const Note& note);
    // After a save of note: PlaceNote, then the list shows it selected. Where it keeps its row (its
    // place in the order, and it was and still is a match of the search), only that row is drawn
    // again; else the list is refreshed.
    void ShowSavedNote(const Note& note);
    // Filters the notes by the search, shows them with the count, and selects selectId's row.
    void RefreshList(int64_t selectId);
    void SelectRow(int64_t id);
    void ClearSearch();
    const std::vector<Note>& Notes() const { return allNotes; }
    const Note* FindNote(int64_t id) const;
    // One step of getting the search ready, for the page to take while the program is idle: the
    // next notes' characters are indexed; once all are, the next notes' row texts are fitted while
    // the list shows (the rows a first search shows are then drawn without measuring). True while
    // steps are left.
    bool PrepareSearchStep();
    bool SearchPrepared() const { return indexedUpTo >= searchTexts.size(); }
    bool RowsPrepared() const;

    // What the pane shows, for the page and tests.
    wxSearchCtrl* SearchField() const { return searchCtrl; }
    wxWindow* NewButton() const;
    NoteListBox* List() const { return listBox; }
    wxString CountText() const { return countText; }
    // The text in place of the list, empty while the list shows.
    wxString EmptyListText() const;

private:
    // The indices in allNotes of the notes that match the search.
    const std::vector<size_t>& Matches();
    int IndexOfNote(int64_t id) const;
    void OnNoteSelected();
    void OnSearchText();
    void OnSearchEnter();

    Host host;
    std::vector<Note> allNotes;
    std::vector<NoteSearchText> searchTexts;  // one per entry of allNotes
    NoteSearch search;
    size_t indexedUpTo = 0;  // the search texts before it are indexed
    size_t fittedUpTo = 0;   // the row texts of the notes before it are fitted
    int fittedWidth = 0;     // the list's width they were fitted at
    bool suppressEvents = false;

    NoteListBox* listBox = nullptr;
    CardButton* newButton = nullptr;
    SearchBox* searchBox = nullptr;
    wxSearchCtrl* searchCtrl = nullptr;
    wxSimplebook* listBook = nullptr;
    PillLabel* countPill = nullptr;
    wxStaticText* emptyListText = nullptr;
    wxString countText;
};
