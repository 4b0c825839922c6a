#include "ui/notes/note_editor.h"

#include <optional>

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/plain_text.h"
#include "core/wx_text.h"
#include "platform/text_field.h"
#include "ui/kit/card_button.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/owner_drawn.h"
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

void ForgetUndo(wxTextCtrl* field) { platform::ForgetFieldUndo(reinterpret_cast<uintptr_t>(field->GetHandle())); }

// The line under the title: no keyboard stop (an empty panel would be one, showing nothing).
class Divider : public wxWindow {
public:
    explicit Divider(wxWindow* parent) : wxWindow(parent, wxID_ANY) { SetBackgroundColour(ThemeBorder); }
    bool AcceptsFocus() const override { return false; }
};

// The rounded frame of the content field, as a text field has one: its border turns the accent
// colour while the field has the keyboard focus.
class FieldFrame : public wxPanel {
public:
    explicit FieldFrame(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(ThemeSurface);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC paintDc(this);
            ClearWithParentBackground(paintDc, this, ThemeSurface);
            wxGCDC dc(paintDc);
            const bool focused = field_ && field_->HasFocus();
            dc.SetPen(wxPen(focused ? ThemeAccent : ThemeBorderStrong, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(ThemeSurface));
            dc.DrawRoundedRectangle(GetClientRect().Deflate(FromDIP(1)), FromDIP(6));
        });
        RepaintOnResize(this);
    }

    // field: a child of the frame, laid out inside its border.
    void Hold(wxTextCtrl* field) {
        field_ = field;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, 1, wxEXPAND | wxALL, FromDIP(8));
        SetSizer(sizer);
        auto repaint = [this](wxFocusEvent& event) {
            Refresh();
            event.Skip();
        };
        field->Bind(wxEVT_SET_FOCUS, repaint);
        field->Bind(wxEVT_KILL_FOCUS, repaint);
    }

private:
    wxTextCtrl* field_ = nullptr;
};

}  // namespace

NoteEditor::NoteEditor(wxWindow* parent, Host host) : FocusBook(parent), host(std::move(host)) {
    SetBackgroundColour(ThemeSurface);
    AddPage(BuildEmptyPage(), "empty");
    AddPage(BuildFormPage(), "editor");
}

NoteEditor::~NoteEditor() = default;

wxWindow* NoteEditor::BuildEmptyPage() {
    auto* page = new HolderPanel(this);  // a glyph and texts: Tab passes it by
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
    // The line under the title turns the accent colour while the title has the focus: with its
    // hint gone (GTK hides it in a focused field), it shows where the typing goes.
    auto* divider = new Divider(page);
    divider->SetMinSize(wxSize(-1, FromDIP(1)));
    sizer->Add(divider, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    auto focusLine = [divider](wxColour colour) {
        return [divider, colour](wxFocusEvent& event) {
            divider->SetBackgroundColour(colour);
            divider->Refresh();
            event.Skip();
        };
    };
    titleField->Bind(wxEVT_SET_FOCUS, focusLine(ThemeAccent));
    titleField->Bind(wxEVT_KILL_FOCUS, focusLine(ThemeBorder));

    auto* tags = new wxBoxSizer(wxHORIZONTAL);
    tags->Add(Label(page, U("标签"), ThemeTextMuted), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    tagsField = Field(page, 0, "可选，例如：工作, 项目");
    tags->Add(tagsField, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(12));
    pinnedBox = new wxCheckBox(page, wxID_ANY, U("置顶"));
    tags->Add(pinnedBox, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(tags, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    auto* contentFrame = new FieldFrame(page);
    contentField = Field(contentFrame, wxTE_MULTILINE, nullptr);
    contentField->SetFont(Enlarged(contentField->GetFont(), 1, false));
    contentField->SetMinSize(wxSize(-1, FromDIP(140)));
    contentFrame->Hold(contentField);
    sizer->Add(contentFrame, 1, wxEXPAND | wxBOTTOM, FromDIP(8));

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

    titleField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        FieldChanged(&edited.title, titleField->GetValue() != ShownText(shown.title));
    });
    tagsField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        FieldChanged(&edited.tags, tagsField->GetValue() != ShownText(shown.tags));
    });
    contentField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FieldChanged(&edited.content, !ContentShowsStored()); });
    pinnedBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FieldChanged(nullptr, false); });
    deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.deleteNote(); });
    exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.exportNote(); });
    historyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.showHistory(); });
    saveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host.save(); });
    return page;
}

wxString NoteEditor::StatusText() const { return statusLine->GetLabelText(); }

bool NoteEditor::ContentShowsStored() const {
    // The length first: a long note's text is read only when it can be the stored one, and then
    // as a save reads it, as UTF-8 from the native control where it can be.
    if (contentField->GetLastPosition() != storedContentLength) return false;
    if (storedContentExact) return FieldText(contentField) == shown.content;
    return contentField->GetValue() == ShownText(shown.content);
}

void NoteEditor::FieldChanged(bool* editedField, bool changed) {
    if (suppressEvents) return;
    if (editedField != nullptr) *editedField = changed;
    const bool wasDirty = dirty;
    // Dirty while the form differs from the note as shown: an undo back to it, or typing taken
    // back, leaves nothing to save, and the status says again what it said before the edit.
    dirty = edited.title || edited.content || edited.tags || pinnedBox->GetValue() != shown.pinned;
    if (dirty) {
        if (!wasDirty) {
            cleanStatus = statusLine->GetLabelText();
            cleanStatusAccent = statusAccent;
        }
        SetStatus(U("有未保存的修改 · Ctrl+S 保存"), true);
    } else if (wasDirty) {
        SetStatus(cleanStatus, cleanStatusAccent);
    }
}

void NoteEditor::FillFields(const Note& note, bool contentShown) {
    titleField->ChangeValue(ShownText(note.title));
    if (!contentShown) contentField->ChangeValue(ShownText(note.content));
    tagsField->ChangeValue(ShownText(note.tags));
    edited = EditedFields{};
    pinnedBox->SetValue(note.pinned);
    shown = note;
    storedContentLength = contentField->GetLastPosition();
    storedContentExact = ShowsExactly(note.content);
    storedTextsExact = storedContentExact && ShowsExactly(note.title) && ShowsExactly(note.tags);
    // An undo goes back no further than what the fields show now: the note as loaded or saved.
    for (wxTextCtrl* field : {titleField, tagsField, contentField}) ForgetUndo(field);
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
    SetNoteStatus(wxString::Format(U("当前版本 v%d"), note.version), false);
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
    statusAccent = accent;
    statusLine->SetLabelText(text);
    statusLine->SetForegroundColour(accent ? ThemeAccentText : ThemeTextMuted);
    statusLine->Refresh();
}

void NoteEditor::SetNoteStatus(const wxString& text, bool accent) {
    if (storedTextsExact) {
        SetStatus(text, accent);
        return;
    }
    SetStatus(text + U(" · 含无法显示的字符，已原样保留"), true);
}
