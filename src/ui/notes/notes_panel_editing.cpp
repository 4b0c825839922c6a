// NotesPanel: new notes, explicit saves, the unsaved-changes prompt, the history with restore, the
// trash and the export.
#include <algorithm>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "core/whole_file.h"
#include "core/wx_text.h"
#include "store/note_repository.h"
#include "ui/kit/file_chooser.h"
#include "ui/notes/note_controls.h"
#include "ui/notes/note_dialogs.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/note_list_pane.h"
#include "ui/notes/note_text.h"
#include "ui/notes/notes_panel.h"

namespace {

// The prefixes passed in end with a line break, so the error text starts on its own line under
// them.
void ShowError(wxWindow* parent, const char* prefix, const std::string& error) {
    wxMessageBox(U(prefix) + U(error), U("错误"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

// Returns false when the unsaved-changes prompt is cancelled or the save it leads to fails; the
// note shown and its edits are then left as they were.
bool NotesPanel::NewNote() {
    if (!MaybeSaveChanges()) return false;
    listPane->ClearSearch();
    current = Note{};
    // Id 0 marks a note that is not stored yet: SaveNote then creates instead of updating, and
    // history, delete and export turn back early.
    currentId = 0;
    editor->ShowNewNote();
    listPane->RefreshList(0);
    editor->SetStatus(U("填写标题后按 Ctrl+S 保存"), true);
    editor->TitleField()->SetFocus();
    return true;
}

// True means the note is stored, either just now or because nothing had changed. False, for an
// empty title or a failed write, comes before the editor is refilled, so the typed text stays and
// MaybeSaveChanges can stop its caller.
bool NotesPanel::SaveNote() {
    if (editor->Title().empty()) {
        wxMessageBox(U("请输入记事标题。"), U("记事本"), wxOK | wxICON_WARNING, this);
        editor->TitleField()->SetFocus();
        return false;
    }
    // Only a stored note can skip the write; a new one goes on to Create even when it is not
    // marked dirty.
    if (currentId != 0 && !editor->IsDirty()) {
        editor->SetStatus(U("没有需要保存的修改。"), false);
        return true;
    }
    const Note edited = editor->Edited(current);
    Result<Note> saved = currentId != 0
                             ? repo.Update(currentId, edited.title, edited.content, edited.tags, edited.pinned)
                             : repo.Create(edited.title, edited.content, edited.tags, edited.pinned);
    if (!saved) {
        ShowError(this, "保存记事失败：\n", saved.ErrorText());
        return false;
    }
    // The field is filled again only when the stored text differs from what it shows; else it
    // keeps the caret and the scroll position, and a large note is not laid out again.
    const bool contentShown = saved.Value().content == edited.content;
    // Moves the text out of saved, so the content comparison above has to come first.
    current = std::move(saved).Value();
    currentId = current.id;
    wxTextCtrl* contentField = editor->ContentField();
    // Read before ShowSavedNote, which may fill the field again and lose the position.
    const long caret = contentField->GetInsertionPoint();
    const int version = current.version;
    ShowSavedNote(current, contentShown);
    // The stored text can be shorter than the typed one: a caret at 120 in a text that now ends at
    // 100 goes to 100.
    if (!contentShown) contentField->SetInsertionPoint(std::min(caret, contentField->GetLastPosition()));
    editor->SetNoteStatus(wxString::Format(U("已保存为版本 v%d"), version), true);
    return true;
}

// True lets the caller go on. Yes passes on the result of SaveNote, so a failed save stops the
// caller just as Cancel does. No leaves the edits in the editor until the caller replaces its
// contents.
bool NotesPanel::MaybeSaveChanges() {
    if (!editor->IsDirty()) return true;
    const int answer = wxMessageBox(U("当前记事有未保存的修改。\n\n是否保存？\n\n选择“否”将丢弃这些修改。"),
                                    U("记事本"), wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION, this);
    if (answer == wxYES) return SaveNote();
    return answer == wxNO;
}

void NotesPanel::ShowHistory() {
    if (currentId == 0) {
        wxMessageBox(U("请先保存记事，再查看历史版本。"), U("历史版本"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Unlike MaybeSaveChanges, No here does not give up the edits: they stay in the editor while
    // the history is open and are replaced only if a version is restored.
    if (editor->IsDirty()) {
        const int answer = wxMessageBox(U("当前有未保存的修改，是否先保存再查看历史？"), U("历史版本"),
                                        wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION, this);
        if (answer == wxCANCEL) return;
        if (answer == wxYES && !SaveNote()) return;
    }
    NoteHistoryDialog dialog(this, repo, currentId, U(current.title));
    if (dialog.ShowModal() != wxID_OK || !dialog.SelectedVersion()) return;
    const NoteVersion version = *dialog.SelectedVersion();
    // Restoring is an ordinary update that takes title and content from the chosen version, so
    // later versions are not cut off. Tags and pin come from the stored note, not from that
    // version or from unsaved edits.
    Result<Note> restored = repo.Update(currentId, version.title, version.content, current.tags, current.pinned);
    if (!restored) {
        ShowError(this, "恢复历史版本失败：\n", restored.ErrorText());
        return;
    }
    // The content field still shows the text from before the restore, so it must be filled again.
    ShowSavedNote(restored.Value(), false);
    editor->SetNoteStatus(wxString::Format(U("已恢复版本 v%d 并保存为新版本。"), version.version), true);
}

void NotesPanel::DeleteNote() {
    if (currentId == 0) return;
    // The prompt names the note by the title as typed, then by the stored title, then by a
    // placeholder.
    wxString name = editor->Title();
    if (name.empty()) name = U(current.title);
    if (name.empty()) name = U("(无标题)");
    const wxString question = editor->IsDirty()
                                  ? U("「%s」还有未保存的修改。\n\n移到回收站后，这些未保存的修改会丢失。是否继续？")
                                  : U("确定将「%s」移到回收站吗？\n\n之后可以在「回收站」中恢复。");
    if (wxMessageBox(wxString::Format(question, name), U("删除记事"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                     this) != wxYES) {
        return;
    }
    if (const Status moved = repo.MoveToTrash(currentId); !moved) {
        ShowError(this, "删除记事失败：\n", moved.ErrorText());
        return;
    }
    // Cleared only after the move succeeded; on failure the note stays open with its edits.
    currentId = 0;
    LoadNotes(0);
    editor->SetStatus(U("已移入回收站，可在「回收站」中恢复。"), true);
    // The last note gone, its form is hidden with the button that had the focus: the focus goes
    // to 新建 in the list beside it, or to the toggle that shows the list.
    if (!listPane->Notes().empty()) return;
    if (listCollapsed) {
        toggle->SetFocus();
    } else {
        listPane->NewButton()->SetFocus();
    }
}

void NotesPanel::ShowTrash() {
    // Asked before the dialog opens, because the notes are loaded again afterwards however it was
    // closed.
    if (editor->IsDirty() && !MaybeSaveChanges()) return;
    {
        NoteTrashDialog dialog(this, repo);
        dialog.ShowModal();
    }
    LoadNotes(currentId);
}

void NotesPanel::ExportNote() {
    if (currentId == 0) {
        wxMessageBox(U("请先保存记事，再导出。"), U("导出记事"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    const std::optional<wxString> chosen =
        ChooseFile(this, {U("导出记事"), wxString(), DefaultExportName(current.title),
                          U("Markdown 文件 (*.md)|*.md|文本文件 (*.txt)|*.txt|所有文件 (*.*)|") + wxALL_FILES_PATTERN,
                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (!chosen) return;
    const wxString& path = *chosen;
    // Writes the stored note, not the fields: edits not yet saved are missing from the exported
    // file.
    if (!WriteWholeFile(path, ExportText(path, current.title, current.content))) {
        wxMessageBox(U("写入导出文件失败：\n") + path, U("导出失败"), wxOK | wxICON_ERROR, this);
        return;
    }
    editor->SetStatus(U("已导出：") + path, true);
}
