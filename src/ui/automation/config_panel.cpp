/*
 * Builds a two-column form from a list of field descriptions and turns its controls back into a
 * ConfigMap. Each field becomes a row in rows_ that pairs its own copy of the description with the
 * control made for it, and the code tells the kinds apart by which control pointer is set.
 * RowValue reads a single row; GetValues gathers the rows, and both the validation and the hints
 * that depend on a choice work from its result. Edits, browsing and window refreshes all end in
 * Changed.
 */
#include "ui/automation/config_panel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "platform/other_windows.h"
#include "ui/automation/config_form_logic.h"
#include "ui/automation/editor_controls.h"
#include "ui/kit/card_button.h"
#include "ui/kit/file_chooser.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/theme.h"

// Fills the control and options together and in the same order, because RowValue uses the selected
// position as an index into options. An item added to one alone would make the form yield another
// window's handle.
void RefreshWindowChoice(wxChoice* choice, std::vector<ConfigOption>& options, const std::string& keep) {
    choice->Clear();
    WindowOptions built = BuildWindowOptions(platform::ListOtherTopLevelWindows(), keep);
    options = std::move(built.options);
    for (const ConfigOption& option : options) choice->Append(U(option.label));
    choice->SetSelection(built.selected);
}

AutomationConfigPanel::AutomationConfigPanel(wxWindow* parent, const std::vector<ConfigField>& fields,
                                             const ConfigMap& values)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    using K = ConfigFieldKind;
    SetBackgroundColour(ThemeSurface);
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1, 1);
    for (const ConfigField& field : fields) {
        grid->Add(MutedText(this, U(field.label)), 0, wxALIGN_CENTER_VERTICAL);

        FieldControl row;
        row.field = field;
        // The position this row will take in rows_. The button handlers capture it instead of the
        // row, which is a local that is moved into the vector at the end of the loop.
        const size_t index = rows_.size();
        // The stored value if there is one, otherwise the field's default.
        const std::string initial = GetConfigString(values, field.key, field.default_value);
        const wxString hint = U(field.hint);
        switch (field.kind) {
            case K::Text:
            case K::Number:
            case K::Time:
                row.text = new wxTextCtrl(this, wxID_ANY, U(initial));
                if (!hint.empty()) row.text->SetHint(hint);
                row.text->SetToolTip(hint);
                grid->Add(row.text, 1, wxEXPAND);
                break;
            case K::MultilineText:
                row.text = new wxTextCtrl(this, wxID_ANY, U(initial), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
                row.text->SetMinSize(wxSize(-1, FromDIP(90)));
                row.text->SetToolTip(hint);
                grid->Add(row.text, 1, wxEXPAND);
                break;
            case K::File:
            case K::Folder: {
                auto* line = new wxBoxSizer(wxHORIZONTAL);
                row.text = new wxTextCtrl(this, wxID_ANY, U(initial));
                row.text->SetToolTip(hint);
                line->Add(row.text, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
                auto* browse = new wxButton(this, wxID_ANY, U(field.kind == K::File ? "浏览..." : "选择..."));
                browse->Bind(wxEVT_BUTTON, [this, index](wxCommandEvent&) { OnBrowse(index); });
                line->Add(browse, 0);
                grid->Add(line, 1, wxEXPAND);
                break;
            }
            case K::Choice: {
                row.choice = new wxChoice(this, wxID_ANY);
                // A stored value that matches no option falls back to the first one, and a field
                // without options gets no selection.
                int selected = field.options.empty() ? -1 : 0;
                for (size_t i = 0; i < field.options.size(); ++i) {
                    row.choice->Append(U(field.options[i].label));
                    if (field.options[i].value == initial) selected = static_cast<int>(i);
                }
                if (selected >= 0) row.choice->SetSelection(selected);
                row.choice->SetToolTip(hint);
                grid->Add(row.choice, 1, wxEXPAND);
                break;
            }
            case K::Window: {
                auto* line = new wxBoxSizer(wxHORIZONTAL);
                row.choice = new wxChoice(this, wxID_ANY);
                row.choice->SetToolTip(hint);
                // Centred rather than stretched to the button's height, which a native choice draws badly.
                line->Add(row.choice, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
                auto* refresh = new CardButton(this, wxID_ANY, wxString(), ButtonVariant::Secondary, ButtonSize::Small,
                                               ButtonGlyph::Refresh);
                refresh->SetToolTip(U("刷新窗口列表"));
                refresh->Bind(wxEVT_BUTTON, [this, index](wxCommandEvent&) { OnRefreshWindows(index); });
                line->Add(refresh, 0, wxALIGN_CENTER_VERTICAL);
                // Passes the row's own copy of the options, which is replaced by the current
                // window list. The caller's field description stays as it was.
                RefreshWindowChoice(row.choice, row.field.options, initial);
                grid->Add(line, 1, wxEXPAND);
                break;
            }
            case K::Checkbox:
                row.check = new wxCheckBox(this, wxID_ANY, wxString());
                row.check->SetValue(GetConfigBool(values, field.key, field.default_value == "1"));
                row.check->SetToolTip(hint);
                grid->Add(row.check, 0, wxALIGN_CENTER_VERTICAL);
                break;
            case K::Hotkey:
                row.hotkey = new HotkeyCtrl(this, wxID_ANY, wxDefaultSize);
                // Text that doesn't parse as a hotkey leaves the control as it was created.
                if (const std::optional<Hotkey> parsed = ParseHotkeyConfig(initial)) row.hotkey->SetHotkey(*parsed);
                row.hotkey->SetToolTip(hint);
                // The field sends no event of its own: once it has taken the key, tell the owner.
                row.hotkey->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
                    // Skipping lets the key go on to the control. Changed is put off with
                    // CallAfter, since at this point the control still holds its old combination.
                    event.Skip();
                    CallAfter([this] { Changed(); });
                });
                grid->Add(row.hotkey, 1, wxEXPAND);
                break;
            default:
                // A kind this program does not know: its row keeps the label and nothing else.
                grid->AddSpacer(0);
                break;
        }
        rows_.push_back(std::move(row));
    }
    SetSizer(grid);
    // Needs the filled rows_, because the hint of one row can depend on the value chosen in
    // another.
    ShowHints();
    // Command events travel up from the child controls, so one handler here serves every text row.
    // Skipping lets them travel on to the parents of the panel.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        Changed();
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        event.Skip();
        // Hints come before the notice, so the owner finds them already matching the new choice.
        ShowHints();
        Changed();
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        event.Skip();
        Changed();
    });
}

AutomationConfigPanel::~AutomationConfigPanel() = default;

// Only text rows whose description sets hint_choice are updated; the others keep the hint given at
// construction.
void AutomationConfigPanel::ShowHints() {
    const ConfigMap values = GetValues();
    for (const FieldControl& row : rows_) {
        if (row.field.hint_choice.empty() || !row.text) continue;
        const wxString hint = U(HintOf(row.field, values));
        // Avoids a needless repaint when the choice didn't alter this hint.
        if (hint == row.text->GetHint()) continue;
        row.text->SetHint(hint);
        row.text->SetToolTip(hint);
        // A Windows edit draws a new cue banner only when it next paints itself, at the focus.
        row.text->Refresh();
    }
}

// Returns false and leaves value untouched when the row has no control. A row with a control
// yields true even if the value is empty.
bool AutomationConfigPanel::RowValue(const FieldControl& row, std::string* value) const {
    if (row.choice) {
        const int at = row.choice->GetSelection();
        const auto& options = row.field.options;
        *value = at >= 0 && static_cast<size_t>(at) < options.size() ? options[static_cast<size_t>(at)].value : "";
    } else if (row.check) {
        // An unticked box gives "0", not an empty string, so GetValues keeps it and it can be told
        // from a missing value.
        value->assign(1, row.check->GetValue() ? '1' : '0');
    } else if (row.hotkey) {
        const Hotkey hotkey = row.hotkey->GetHotkey();
        *value = hotkey.key != 0 ? FormatHotkeyConfig(hotkey) : "";
    } else if (row.text) {
        *value = TrimmedValue(row.text).utf8_string();
    } else {
        return false;
    }
    return true;
}

// Empty values are left out of the map, so a cleared text field and a picker on its prompt are
// both absent from it.
ConfigMap AutomationConfigPanel::GetValues() const {
    ConfigMap values;
    for (const FieldControl& row : rows_) {
        std::string value;
        if (RowValue(row, &value) && !value.empty()) values[row.field.key] = value;
    }
    return values;
}

// Null for a row without a control, as all four pointers are then null.
wxWindow* AutomationConfigPanel::ControlOf(const FieldControl& row) {
    if (row.text) return row.text;
    if (row.choice) return row.choice;
    if (row.check) return row.check;
    return row.hotkey;
}

// Null both when no field has the key and when its row has no control, so callers must check.
wxWindow* AutomationConfigPanel::ControlFor(const std::string& key) const {
    for (const FieldControl& row : rows_)
        if (row.field.key == key) return ControlOf(row);
    return nullptr;
}

// Stops at the first failing row in form order. On success message and failed are left as they
// were; failed may be null when the caller doesn't need the control.
bool AutomationConfigPanel::Validate(wxString& message, wxWindow** failed) const {
    const ConfigMap values = GetValues();
    for (const FieldControl& row : rows_) {
        // A row without a control offers nothing to fill in, so a required field of an unknown
        // kind must not block the form.
        if (!row.text && !row.choice && !row.check && !row.hotkey) continue;
        // Fields that GetValues left out are checked as empty text, which is what triggers the
        // required rule.
        const std::string value = GetConfigString(values, row.field.key, "");
        const wxString failure = CheckFieldValue(row.field, value, row.hotkey ? row.hotkey->GetHotkey() : Hotkey());
        if (!failure.empty()) {
            message = failure;
            if (failed) *failed = ControlOf(row);
            return false;
        }
    }
    return true;
}

// Serves both file and folder rows. Cancelling either chooser returns before the text or the owner
// is touched.
void AutomationConfigPanel::OnBrowse(size_t index) {
    const FieldControl& row = rows_[index];
    const wxString current = row.text->GetValue();
    wxString chosen;
    if (row.field.kind == ConfigFieldKind::File) {
        // The file chooser opens in the folder of the current path, with the drive kept; an empty
        // field names no folder.
        const wxString folder = current.empty() ? wxString() : wxFileName(current).GetPath(wxPATH_GET_VOLUME);
        // "*" rather than "*.*" off Windows, where the latter would hide every file without a dot.
        const wxString wildcard = U("所有文件 (*.*)|") + wxALL_FILES_PATTERN + U("|程序 (*.exe;*.lnk)|*.exe;*.lnk");
        const std::optional<wxString> file =
            ChooseFile(this, {U("选择文件"), folder, wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST});
        if (!file) return;
        chosen = *file;
    } else {
        const std::optional<wxString> folder = ChooseFolder(this, U("选择目录"), current);
        if (!folder) return;
        chosen = *folder;
    }
    // ChangeValue sends no text event, unlike SetValue, so the owner is told once by the explicit
    // call below.
    row.text->ChangeValue(chosen);
    Changed();
}

// Lists the windows again while holding on to the selected handle. If that window has closed, the
// lost-window item is selected and its value is empty, so a second refresh has nothing to keep and
// returns to the prompt.
void AutomationConfigPanel::OnRefreshWindows(size_t index) {
    FieldControl& row = rows_[index];
    std::string keep;
    RowValue(row, &keep);
    RefreshWindowChoice(row.choice, row.field.options, keep);
    row.choice->Refresh();
    // Setting a selection from code sends no choice event, and the value may have become empty, so
    // the owner is told here.
    Changed();
}
