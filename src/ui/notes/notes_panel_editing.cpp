// NotesPanel: the editor. Showing a note, new notes, explicit saves, the unsaved-changes prompt,
// the history with restore, the trash and the export.
#include <algorithm>

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/simplebook.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/whole_file.h"
#include "core/wx_text.h"
#include "store/note_repository.h"
#include "ui/kit/card_button.h"
#include "ui/kit/file_chooser.h"
#include "ui/kit/pill_label.h"
#include "ui/notes/note_dialogs.h"
#include "ui/notes/note_text.h"
#include "ui/notes/notes_panel.h"

namespace {

wxString Trimmed(wxString text) { return text.Trim(true).Trim(false); }

// What a save stores of a text field: the stored text as it is, unless the user changed what the
// field showed of it. value is the field's text, trimmed where the save trims it.
std::string SavedText(const wxString& value, bool edited, const std::string& stored, bool trimmed) {
    if (!edited) return stored;
    std::string typed = value.utf8_string();
    if (typed == stored || ShowsExactly(stored)) return typed;
    const wxString shown = ShownText(stored);
    return value == (trimmed ? Trimmed(shown) : shown) ? stored : typed;
}

void ShowError(wxWindow* parent, const char* prefix, const std::string& error) {
    wxMessageBox(U(prefix) + U(error), U("错误"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

void NotesPanel::MarkDirty(bool* editedField) {
    if (suppressEvents) return;
    dirty = true;
    if (editedField != nullptr) *editedField = true;
    SetStatus(U("有未保存的修改 · Ctrl+S 保存"), true);
}

void NotesPanel::FillFields(const Note& note, bool contentShown) {
    titleField->ChangeValue(ShownText(note.title));
    if (!contentShown) contentField->ChangeValue(ShownText(note.content));
    tagsField->ChangeValue(ShownText(note.tags));
    edited = EditedFields{};
    pinnedBox->SetValue(note.pinned);
}

void NotesPanel::SetEditorEnabled(bool fields, bool storedNote) {
    titleField->Enable(fields);
    contentField->Enable(fields);
    tagsField->Enable(fields);
    pinnedBox->Enable(fields);
    saveButton->Enable(fields);
    historyButton->Enable(storedNote);
    deleteButton->Enable(storedNote);
}

void NotesPanel::ShowNote(const Note& note, bool contentShown) {
    suppressEvents = true;
    current = note;
    currentId = note.id;
    FillFields(note, contentShown);
    SetEditorEnabled(true, true);
    versionPill->SetText(wxString::Format("v%d", note.version));
    metaLine->SetLabelText(wxString::Format(U("创建 %s　·　更新 %s"), U(note.created_at), U(note.updated_at)));
    editorBook->ChangeSelection(1);
    editorBook->Layout();
    suppressEvents = false;
    dirty = false;
    SetNoteStatus(wxString::Format(U("当前版本 v%d"), note.version), false);
    if (contentShown) return;
    contentField->SetInsertionPoint(0);
    contentField->ShowPosition(0);
}

void NotesPanel::ClearEditor() {
    suppressEvents = true;
    current = Note{};
    currentId = 0;
    FillFields(current);
    SetEditorEnabled(false, false);
    versionPill->SetText("v1");
    metaLine->SetLabelText(U("选择或新建一条记事"));
    editorBook->ChangeSelection(0);
    suppressEvents = false;
    dirty = false;
}

bool NotesPanel::NewNote() {
    if (!MaybeSaveChanges()) return false;
    if (!searchCtrl->GetValue().empty()) {
        suppressEvents = true;
        searchCtrl->ChangeValue(wxString());
        suppressEvents = false;
    }
    suppressEvents = true;
    current = Note{};
    currentId = 0;
    FillFields(current);
    SetEditorEnabled(true, false);
    versionPill->SetText(U("新建"));
    metaLine->SetLabelText(U("保存后创建版本 v1"));
    editorBook->ChangeSelection(1);
    editorBook->Layout();
    suppressEvents = false;
    RefreshList(0);
    dirty = false;
    SetStatus(U("填写标题后按 Ctrl+S 保存"), true);
    titleField->SetFocus();
    return true;
}

bool NotesPanel::SaveNote() {
    const wxString title = Trimmed(titleField->GetValue());
    if (title.empty()) {
        wxMessageBox(U("请输入记事标题。"), U("记事本"), wxOK | wxICON_WARNING, this);
        titleField->SetFocus();
        return false;
    }
    if (currentId != 0 && !dirty) {
        SetStatus(U("没有需要保存的修改。"), false);
        return true;
    }
    const std::string titleText = SavedText(title, edited.title, current.title, true);
    const std::string content = SavedText(contentField->GetValue(), edited.content, current.content, false);
    const std::string tags = SavedText(Trimmed(tagsField->GetValue()), edited.tags, current.tags, true);
    const bool pinned = pinnedBox->GetValue();
    Result<Note> saved = currentId != 0 ? repo.Update(currentId, titleText, content, tags, pinned)
                                        : repo.Create(titleText, content, tags, pinned);
    if (!saved) {
        ShowError(this, "保存记事失败：\n", saved.ErrorText());
        return false;
    }
    current = saved.Value();
    currentId = current.id;
    // The field is filled again only when the stored text differs from what it shows; else it
    // keeps the caret and the scroll position, and a large note is not laid out again.
    const bool contentShown = current.content == content;
    const long caret = contentField->GetInsertionPoint();
    const int version = current.version;
    ShowSavedNote(current, contentShown);
    if (!contentShown) contentField->SetInsertionPoint(std::min(caret, contentField->GetLastPosition()));
    SetNoteStatus(wxString::Format(U("已保存为版本 v%d"), version), true);
    return true;
}

void NotesPanel::SetNoteStatus(const wxString& text, bool accent) {
    if (ShowsExactly(current.title) && ShowsExactly(current.content) && ShowsExactly(current.tags)) {
        SetStatus(text, accent);
        return;
    }
    SetStatus(text + U(" · 含无法显示的字符，已原样保留"), true);
}

bool NotesPanel::MaybeSaveChanges() {
    if (!dirty) return true;
    const int answer =
        wxMessageBox(U("当前记事有未保存的修改。\n\n是否保存？\n\n选择“否”将丢弃这些修改。"), U("记事本"),
                     wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION, this);
    if (answer == wxYES) return SaveNote();
    return answer == wxNO;
}

void NotesPanel::ShowHistory() {
    if (currentId == 0) {
        wxMessageBox(U("请先保存记事，再查看历史版本。"), U("历史版本"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (dirty) {
        const int answer = wxMessageBox(U("当前有未保存的修改，是否先保存再查看历史？"), U("历史版本"),
                                        wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION, this);
        if (answer == wxCANCEL) return;
        if (answer == wxYES && !SaveNote()) return;
    }
    NoteHistoryDialog dialog(this, repo, currentId, U(current.title));
    if (dialog.ShowModal() != wxID_OK || !dialog.SelectedVersion()) return;
    const NoteVersion version = *dialog.SelectedVersion();
    Result<Note> restored = repo.Update(currentId, version.title, version.content, current.tags, current.pinned);
    if (!restored) {
        ShowError(this, "恢复历史版本失败：\n", restored.ErrorText());
        return;
    }
    ShowSavedNote(restored.Value(), false);
    SetNoteStatus(wxString::Format(U("已恢复版本 v%d 并保存为新版本。"), version.version), true);
}

void NotesPanel::DeleteNote() {
    if (currentId == 0) return;
    wxString name = Trimmed(titleField->GetValue());
    if (name.empty()) name = U(current.title);
    if (name.empty()) name = U("(无标题)");
    const wxString question =
        dirty ? U("「%s」还有未保存的修改。\n\n移到回收站后，这些未保存的修改会丢失。是否继续？")
              : U("确定将「%s」移到回收站吗？\n\n之后可以在「回收站」中恢复。");
    if (wxMessageBox(wxString::Format(question, name), U("删除记事"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                     this) != wxYES) {
        return;
    }
    if (const Status moved = repo.MoveToTrash(currentId); !moved) {
        ShowError(this, "删除记事失败：\n", moved.ErrorText());
        return;
    }
    currentId = 0;
    LoadNotes(0);
    SetStatus(U("已移入回收站，可在「回收站」中恢复。"), true);
}

void NotesPanel::ShowTrash() {
    if (dirty && !MaybeSaveChanges()) return;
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
    if (!WriteWholeFile(path, ExportText(path, current.title, current.content))) {
        wxMessageBox(U("写入导出文件失败：\n") + path, U("导出失败"), wxOK | wxICON_ERROR, this);
        return;
    }
    SetStatus(U("已导出：") + path, true);
}
