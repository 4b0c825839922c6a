// The two dialogs of the notes page: a note's saved versions with a read-only view and the choice
// of one to restore (which stores nothing itself), and the trash, which restores and deletes at once.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "store/note.h"

class CardButton;
class NoteRepository;
class PillLabel;
class VersionListBox;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class NoteHistoryDialog : public wxDialog {
public:
    NoteHistoryDialog(wxWindow* parent, NoteRepository& repo, int64_t noteId, const wxString& title);
    ~NoteHistoryDialog() override;

    // The version to restore, once the user confirmed one.
    const std::optional<NoteVersion>& SelectedVersion() const { return selectedVersion_; }

private:
    friend struct NoteDialogsProbe;
    void LoadVersions();
    void ShowVersion(const NoteVersion& version);
    void OnVersionSelected();
    void OnRestore();
    // 恢复此版本 is enabled for a selected version older than the newest.
    void UpdateRestore();

    NoteRepository& repo_;
    int64_t noteId_;
    std::vector<NoteVersion> versions_;
    std::optional<NoteVersion> selectedVersion_;
    VersionListBox* list_ = nullptr;
    CardButton* restore_ = nullptr;
    PillLabel* countPill_ = nullptr;
    PillLabel* versionPill_ = nullptr;
    wxStaticText* savedLabel_ = nullptr;
    wxTextCtrl* titleView_ = nullptr;
    wxTextCtrl* contentView_ = nullptr;
};

class NoteTrashDialog : public wxDialog {
public:
    NoteTrashDialog(wxWindow* parent, NoteRepository& repo);
    ~NoteTrashDialog() override;

private:
    friend struct NoteDialogsProbe;
    void Reload();
    const Note* SelectedNote() const;
    void UpdateButtons();
    void OnRestore();
    void OnDeleteForever();
    void OnEmptyTrash();
    // The trash read again after notes left it, with status; the focus goes to 关闭 once none is left.
    void ShowRemoved(const char* status);

    NoteRepository& repo_;
    std::vector<Note> notes_;
    wxListCtrl* list_ = nullptr;
    wxStaticText* status_ = nullptr;
    CardButton* restore_ = nullptr;
    CardButton* deleteForever_ = nullptr;
    CardButton* emptyTrash_ = nullptr;
    CardButton* close_ = nullptr;
};
