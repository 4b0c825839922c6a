#include "ui/notes/note_editor.h"

#include <optional>

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/plain_text.h"
#include "core/wx_text.h"
#include "platform/text_field.h"
#include "ui/kit/card_button.h"
#include "ui/kit/pill_label.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_controls.h"
#include "ui/notes/note_text.h"
#include "ui/notes/note_widgets.h"

using note_widgets::Enlarged;
using note_widgets::Label;
using note_widgets::SmallButton;

namespace {

wxString Trimmed(wxString text) { return text.Trim(true).Trim(false); }

// What a save stores of a text field the user edited: typed, the field's text in UTF-8 (trimmed
// where the save trims it), unless that is just what the field showed of the stored text.
std::string SavedText(std::string typed, const std::string& stored, bool trimmed) {
    if (typed == stored || ShowsExactly(stored)) return typed;
    const wxString shown = ShownText(stored);
    return typed == Utf8Text(trimmed ? Trimmed(shown) : shown) ? stored : typed;
}

// The content field's text in UTF-8 straight from the native control where it can be read so: a
// note can hold a megabyte.
std::string FieldText(const wxTextCtrl* field) {
    if (std::optional<std::string> text = platform::MultiLineFieldText(reinterpret_cast<uintptr_t>(field->GetHandle())))
        return std::move(*text);
    return Utf8Text(field->GetValue());
}

wxTextCtrl* Field(wxWindow* parent, long style, const char* hint) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE);
    field->SetBackgroundColour(ThemeSurface);
    field->SetForegroundColour(ThemeText);
    if (hint) field->SetHint(U(hint));
    return field;
}

}  // namespace

NoteEditor::NoteEditor(wxWindow* parent, Host host)
    : wxSimplebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), host(std::move(host)) {
    SetBackgroundColour(ThemeSurface);
    AddPage(BuildEmptyPage(), "empty");
    AddPage(BuildFormPage(), "editor");
}

NoteEditor::~NoteEditor() = default;

wxWindow* NoteEditor::BuildEmptyPage() {
    auto* page = new wxPanel(this);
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

wxWindow* NoteEditor::BuildFormPage() {
    auto* page = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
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
    deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.deleteNote(); });
    exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.exportNote(); });
    historyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.showHistory(); });
    saveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.save(); });
    return page;
}

wxString NoteEditor::StatusText() const { return statusLine->GetLabelText(); }

void NoteEditor::MarkDirty(bool* editedField) {
    if (suppressEvents) return;
    dirty = true;
    if (editedField != nullptr) *editedField = true;
    SetStatus(U("有未保存的修改 · Ctrl+S 保存"), true);
}

void NoteEditor::FillFields(const Note& note, bool contentShown) {
    titleField->ChangeValue(ShownText(note.title));
    if (!contentShown) contentField->ChangeValue(ShownText(note.content));
    tagsField->ChangeValue(ShownText(note.tags));
    edited = EditedFields{};
    pinnedBox->SetValue(note.pinned);
}

void NoteEditor::SetFieldsEnabled(bool fields, bool storedNote) {
    titleField->Enable(fields);
    contentField->Enable(fields);
    tagsField->Enable(fields);
    pinnedBox->Enable(fields);
    saveButton->Enable(fields);
    historyButton->Enable(storedNote);
    deleteButton->Enable(storedNote);
}

void NoteEditor::ShowNote(const Note& note, bool contentShown) {
    suppressEvents = true;
    FillFields(note, contentShown);
    SetFieldsEnabled(true, true);
    versionPill->SetText(wxString::Format("v%d", note.version));
    metaLine->SetLabelText(wxString::Format(U("创建 %s　·　更新 %s"), U(note.created_at), U(note.updated_at)));
    ChangeSelection(1);
    Layout();
    suppressEvents = false;
    dirty = false;
    SetNoteStatus(wxString::Format(U("当前版本 v%d"), note.version), false, note);
    if (contentShown) return;
    contentField->SetInsertionPoint(0);
    contentField->ShowPosition(0);
}

void NoteEditor::ShowNothing() {
    suppressEvents = true;
    FillFields(Note{});
    SetFieldsEnabled(false, false);
    versionPill->SetText("v1");
    metaLine->SetLabelText(U("选择或新建一条记事"));
    ChangeSelection(0);
    suppressEvents = false;
    dirty = false;
}

void NoteEditor::ShowNewNote() {
    suppressEvents = true;
    FillFields(Note{});
    SetFieldsEnabled(true, false);
    versionPill->SetText(U("新建"));
    metaLine->SetLabelText(U("保存后创建版本 v1"));
    ChangeSelection(1);
    Layout();
    suppressEvents = false;
    dirty = false;
}

wxString NoteEditor::Title() const { return Trimmed(titleField->GetValue()); }

Note NoteEditor::Edited(const Note& stored) const {
    Note note;
    note.id = stored.id;
    note.version = stored.version;
    note.created_at = stored.created_at;
    note.updated_at = stored.updated_at;
    note.deleted_at = stored.deleted_at;
    // A field the user left alone isn't read at all.
    note.title = edited.title ? SavedText(Utf8Text(Title()), stored.title, true) : stored.title;
    note.content = edited.content ? SavedText(FieldText(contentField), stored.content, false) : stored.content;
    note.tags = edited.tags ? SavedText(Utf8Text(Trimmed(tagsField->GetValue())), stored.tags, true) : stored.tags;
    note.pinned = pinnedBox->GetValue();
    return note;
}

void NoteEditor::SetStatus(const wxString& text, bool accent) {
    statusLine->SetLabelText(text);
    statusLine->SetForegroundColour(accent ? ThemeAccentText : ThemeTextMuted);
    statusLine->Refresh();
}

void NoteEditor::SetNoteStatus(const wxString& text, bool accent, const Note& note) {
    if (ShowsExactly(note.title) && ShowsExactly(note.content) && ShowsExactly(note.tags)) {
        SetStatus(text, accent);
        return;
    }
    SetStatus(text + U(" · 含无法显示的字符，已原样保留"), true);
}
