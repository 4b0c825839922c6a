// The right side of the notes page: a page with the glyph while no note is open, else the form
// for one note (title, tags, pin, content) with its version, dates, status line and the save,
// history, delete and export buttons. It tracks which fields the user changed, so that a save
// stores a text the field shows only approximately as it was stored; which note is open, and what
// the buttons do, the page decides through the Host.
#pragma once

#include <functional>

#include "store/note.h"
#include "ui/kit/focus_stops.h"

class CardButton;
class PillLabel;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class NoteEditor : public FocusBook {
public:
    // What the buttons ask of the page.
    struct Host {
        std::function<void()> save;
        std::function<void()> showHistory;
        std::function<void()> deleteNote;
        std::function<void()> exportNote;
    };

    NoteEditor(wxWindow* parent, Host host);
    ~NoteEditor() override;

    // The stored note in the form. contentShown: the content field holds the note's content
    // already; it is not filled again and keeps its caret and scroll position.
    void ShowNote(const Note& note, bool contentShown = false);
    // The page without a form, for no note at all.
    void ShowNothing();
    // An empty form for a new note.
    void ShowNewNote();
    bool IsDirty() const { return dirty; }
    // The title field's text, trimmed as a save trims it.
    wxString Title() const;
    // stored with the title, content, tags and pin a save of the form stores: a text field the
    // user left alone gives stored's text byte for byte.
    Note Edited(const Note& stored) const;
    void SetStatus(const wxString& text, bool accent);
    // The status for the note the form shows: text, then a notice when a field shows its text
    // only approximately.
    void SetNoteStatus(const wxString& text, bool accent);

    // What the form shows, for the page and tests.
    wxTextCtrl* TitleField() const { return titleField; }
    wxTextCtrl* ContentField() const { return contentField; }
    wxTextCtrl* TagsField() const { return tagsField; }
    wxCheckBox* PinnedBox() const { return pinnedBox; }
    wxString StatusText() const;

private:
    wxWindow* BuildEmptyPage();
    wxWindow* BuildFormPage();
    // After a change of a field: editedField (null for the pin) is whether that text field now
    // differs from the shown note's; the form is dirty while anything differs.
    void FieldChanged(bool* editedField, bool changed);
    // Whether the content field shows the stored content.
    bool ContentShowsStored() const;
    // The title, content, tags and pin fields from note, without change events; the content
    // field only when it does not show the note's content already. Their undo starts there.
    void FillFields(const Note& note, bool contentShown = false);
    void SetFieldsEnabled(bool fields, bool storedNote);

    Host host;
    bool dirty = false;
    // The stored note the form shows (an empty one for a new note), the content field's length
    // while it shows its content, and whether it shows that content and all its texts exactly
    // (found once as it is filled in: a note can hold a megabyte).
    Note shown;
    long storedContentLength = 0;
    bool storedContentExact = true;
    bool storedTextsExact = true;
    // The status before the first unsaved change, shown again when the form is back to the note.
    wxString cleanStatus;
    bool cleanStatusAccent = false;
    bool statusAccent = false;
    // The text fields the user changed since the note was shown. A field left alone saves the
    // stored text byte for byte, also where it shows that text only approximately.
    struct EditedFields {
        bool title = false;
        bool content = false;
        bool tags = false;
    } edited;
    bool suppressEvents = false;

    CardButton* saveButton = nullptr;
    CardButton* historyButton = nullptr;
    CardButton* deleteButton = nullptr;
    CardButton* exportButton = nullptr;
    wxCheckBox* pinnedBox = nullptr;
    wxTextCtrl* tagsField = nullptr;
    PillLabel* versionPill = nullptr;
    wxStaticText* metaLine = nullptr;
    wxStaticText* statusLine = nullptr;
    wxTextCtrl* titleField = nullptr;
    wxTextCtrl* contentField = nullptr;
};
