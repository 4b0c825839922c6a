/*
 * Builds the form for one app, keeps its name and working directory in step with the target, and
 * turns the fields back into an entry. The constructor copies the entry or starts a blank one,
 * then BuildLayout creates the controls from it and runs SyncFromTarget once. Typing and picking a
 * target both end in SyncFromTarget. OnOk collects the fields, runs the checks in turn and stops
 * at the first refusal with the dialog still open; the member entry changes only when everything
 * has passed.
 */
#include "ui/main/app_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/hotkey.h"
#include "core/path_text.h"
#include "core/wx_text.h"
#include "platform/system_name.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_chooser.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

namespace {

// The folder a picker opens in for a typed path: the path itself when it is a folder, else the
// folder part of it (which need not exist).
wxString StartFolderFor(const wxString& typed, const wxString& whenEmpty) {
    if (typed.empty()) return whenEmpty;
    if (wxDirExists(typed)) return typed;
    // For /home/u/tool.sh this is /home/u. The volume flag keeps the drive of a Windows path, so
    // C:\x\a.exe gives C:\x and not \x.
    return wxFileName(typed).GetPath(wxPATH_GET_VOLUME);
}

// A link such as a web address, unless a file or folder of that name exists (a Linux file name
// may hold a colon).
bool IsLinkNotPath(const wxString& typed) {
    return StartsWithUriScheme(typed) && !wxFileExists(typed) && !wxDirExists(typed);
}

}  // namespace

AppDialog::AppDialog(wxWindow* parent, const AppEntry* entry, std::vector<Category> categories,
                     int64_t defaultCategoryId, SaveCheck onSave)
    : wxDialog(parent, wxID_ANY, entry ? U("编辑应用") : U("添加应用"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      categoryList(std::move(categories)),
      defaultCategoryId(defaultCategoryId),
      onSave(std::move(onSave)) {
    if (entry) {
        this->entry = *entry;
    } else {
        // SelectInitialCategory accepts ids from 1, so 0 makes it take the caller's default
        // category.
        this->entry.category_id = 0;
    }
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeSurface);
    // Reads the entry and the category list, so both have to be set by now; it also fits the
    // dialog, which the height below relies on.
    BuildLayout();

    // Client sizes: under a window manager GTK learns the frame's size only once the dialog is
    // mapped, and an outer size set before that would lose the title bar's height at the bottom.
    const int fittedHeight = GetClientSize().y;
    // The fitted height is both the least and the first height, while the width opens at 620 and
    // can shrink to 580.
    SetMinClientSize(wxSize(FromDIP(580), fittedHeight));
    SetClientSize(FromDIP(620), fittedHeight);
    CentreOnOwner(this);
}

AppDialog::~AppDialog() = default;

void AppDialog::BuildLayout() {
    auto* grid = new wxFlexGridSizer(2, FromDIP(8), FromDIP(12));
    grid->AddGrowableCol(1);
    // A row takes either one field or a sizer of several controls; when a sizer is given, field is
    // ignored.
    auto addRow = [this, grid](const char* label, wxWindow* field, wxSizer* fieldRow) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), 0, wxALIGN_CENTER_VERTICAL);
        if (fieldRow) grid->Add(fieldRow, 1, wxEXPAND);
        else grid->Add(field, 1, wxEXPAND);
    };
    auto makeButton = [this](const char* label, const char* name) {
        auto* button = new wxButton(this, wxID_ANY, U(label));
        button->SetName(name);
        return button;
    };
    const int gap = FromDIP(6);

    // Controls belong to the dialog as their parent, which destroys them; the member pointers only
    // refer to them. They are created in reading order, which is also the Tab order.
    targetText = new wxTextCtrl(this, wxID_ANY, U(entry.target));
    targetText->SetName("targetText");
    wxButton* chooseFile = makeButton("文件...", "chooseFileButton");
    wxButton* chooseFolder = makeButton("文件夹...", "chooseFolderButton");
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    targetRow->Add(targetText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    targetRow->Add(chooseFile, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    targetRow->Add(chooseFolder, 0, wxALIGN_CENTER_VERTICAL);
    addRow("目标文件/文件夹", nullptr, targetRow);

    nameText = new wxTextCtrl(this, wxID_ANY, U(entry.name));
    nameText->SetName("nameText");
    addRow("显示名称", nameText, nullptr);

    categoryChoice = new wxChoice(this, wxID_ANY);
    categoryChoice->SetName("categoryChoice");
    // The choice's indexes are those of categoryList, which CollectEntry relies on to turn the
    // selection back into an id.
    for (const Category& category : categoryList) categoryChoice->Append(U(category.name));
    SelectInitialCategory();
    addRow("分类", categoryChoice, nullptr);

    argumentsText = new wxTextCtrl(this, wxID_ANY, U(entry.arguments));
    argumentsText->SetName("argumentsText");
    addRow("启动参数", argumentsText, nullptr);

    workingDirText = new wxTextCtrl(this, wxID_ANY, U(entry.working_dir));
    workingDirText->SetName("workingDirText");
    wxButton* chooseWorkingDir = makeButton("浏览...", "chooseWorkingDirButton");
    auto* workingDirRow = new wxBoxSizer(wxHORIZONTAL);
    workingDirRow->Add(workingDirText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    workingDirRow->Add(chooseWorkingDir, 0, wxALIGN_CENTER_VERTICAL);
    addRow("工作目录", nullptr, workingDirRow);

    hotkeyField = new HotkeyCtrl(this, wxID_ANY, wxDefaultSize);
    hotkeyField->SetName("hotkeyField");
    hotkeyField->SetHotkey(entry.hotkey);
    wxButton* clearHotkey = makeButton("清除", "clearHotkeyButton");
    auto* hotkeyRow = new wxBoxSizer(wxHORIZONTAL);
    hotkeyRow->Add(hotkeyField, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    hotkeyRow->Add(clearHotkey, 0, wxALIGN_CENTER_VERTICAL);
    addRow("全局快捷键", nullptr, hotkeyRow);

    runAsAdminCheck = new wxCheckBox(this, wxID_ANY, U("以管理员身份运行"));
    runAsAdminCheck->SetName("runAsAdminCheck");
    runAsAdminCheck->SetValue(entry.run_as_admin);
    pinnedCheck = new wxCheckBox(this, wxID_ANY, U("置顶显示"));
    pinnedCheck->SetName("pinnedCheck");
    pinnedCheck->SetValue(entry.pinned);
    auto* flagsRow = new wxBoxSizer(wxHORIZONTAL);
    flagsRow->Add(runAsAdminCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(16));
    flagsRow->Add(pinnedCheck, 0, wxALIGN_CENTER_VERTICAL);
    addRow("启动方式", nullptr, flagsRow);

    auto* hint = new wxStaticText(
        this, wxID_ANY,
        wxString::Format(U("快捷键需包含 Ctrl/Alt/Shift/%s；F1-F24 可单独使用。"), U(platform::LogoKeyName())));
    hint->SetForegroundColour(ThemeTextMuted);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, U("确定"));
    ok->SetDefault();  // Enter in a field saves; the hotkey field passes a plain Enter on
    buttons->Add(ok, 0, wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, U("取消")), 0);

    const int pad = FromDIP(14);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, pad);
    sizer->Add(hint, 0, wxLEFT | wxRIGHT | wxTOP, pad);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, pad);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    chooseFile->Bind(wxEVT_BUTTON, &AppDialog::OnChooseFile, this);
    chooseFolder->Bind(wxEVT_BUTTON, &AppDialog::OnChooseFolder, this);
    chooseWorkingDir->Bind(wxEVT_BUTTON, &AppDialog::OnChooseWorkingDir, this);
    clearHotkey->Bind(wxEVT_BUTTON, &AppDialog::OnClearHotkey, this);
    // Takes the place of wxDialog's own handling of OK, which would close the dialog; as OnOk does
    // not skip the event, a refusal leaves it open.
    Bind(wxEVT_BUTTON, &AppDialog::OnOk, this, wxID_OK);
    targetText->Bind(wxEVT_TEXT, &AppDialog::OnTargetChanged, this);
    targetText->SetFocus();
    // Comes last, as it writes to the name and working directory fields. For an edited app it
    // fills those stored empty and leaves the others alone, since nothing was filled in
    // automatically yet; for a new one with an empty target nothing happens.
    SyncFromTarget();
}

void AppDialog::SelectInitialCategory() {
    // Without categories nothing is selected, and CollectEntry then falls back to
    // kDefaultCategoryId.
    if (categoryList.empty()) return;
    const int64_t wanted = entry.category_id >= 1 ? entry.category_id : defaultCategoryId;
    // The first category stands when the wanted id is not listed. With ids 1, 4, 9 a wanted 9
    // selects index 2, a wanted 7 index 0.
    int selection = 0;
    for (size_t i = 0; i < categoryList.size(); ++i) {
        if (categoryList[i].id == wanted) {
            selection = static_cast<int>(i);
            break;
        }
    }
    categoryChoice->SetSelection(selection);
}

void AppDialog::OnChooseFile(wxCommandEvent&) {
    const wxString typed = TrimAndUnquote(targetText->GetValue());
    // "*" rather than "*.*": on GTK the latter would hide every file without a dot.
    const std::optional<wxString> chosen =
        ChooseFile(this, {U("选择要添加的文件"), StartFolderFor(typed, wxString()), wxString(),
                          U("所有文件 (*.*)|") + wxALL_FILES_PATTERN, wxFD_OPEN | wxFD_FILE_MUST_EXIST});
    if (!chosen) return;
    // ChangeValue sends no text event, so OnTargetChanged does not run and the other fields have
    // to be synced here.
    targetText->ChangeValue(*chosen);
    SyncFromTarget();
}

void AppDialog::OnChooseFolder(wxCommandEvent&) {
    const wxString typed = TrimAndUnquote(targetText->GetValue());
    const std::optional<wxString> chosen =
        ChooseFolder(this, U("选择要添加的文件夹"), StartFolderFor(typed, wxString()));
    if (!chosen) return;
    targetText->ChangeValue(*chosen);
    SyncFromTarget();
}

void AppDialog::OnChooseWorkingDir(wxCommandEvent&) {
    const std::optional<wxString> chosen =
        ChooseFolder(this, U("选择工作目录"), TrimAndUnquote(workingDirText->GetValue()));
    if (!chosen) return;
    // A picked folder is the user's own: later target changes leave it alone.
    workingDirText->ChangeValue(*chosen);
}

void AppDialog::OnClearHotkey(wxCommandEvent&) {
    hotkeyField->hotkey = Hotkey{};
    hotkeyField->UpdateText();
}

void AppDialog::OnTargetChanged(wxCommandEvent& event) {
    SyncFromTarget();
    event.Skip();
}

AppEntry AppDialog::CollectEntry() const {
    // Starts from the entry held, so that what has no field here, such as the id and the use
    // count, is carried over.
    AppEntry e = entry;
    e.name = wxString(nameText->GetValue()).Trim(true).Trim(false).utf8_string();
    e.target = NormalizePath(TrimAndUnquote(targetText->GetValue())).utf8_string();
    e.arguments = argumentsText->GetValue().utf8_string();
    e.working_dir = StripTrailingSeparators(NormalizePath(TrimAndUnquote(workingDirText->GetValue()))).utf8_string();
    e.hotkey = hotkeyField->GetHotkey();
    e.run_as_admin = runAsAdminCheck->GetValue();
    e.pinned = pinnedCheck->GetValue();
    const int selection = categoryChoice->GetSelection();
    if (selection != wxNOT_FOUND && static_cast<size_t>(selection) < categoryList.size()) {
        e.category_id = categoryList[static_cast<size_t>(selection)].id;
        e.category_name = categoryList[static_cast<size_t>(selection)].name;
    } else {
        e.category_id = kDefaultCategoryId;
    }
    return e;
}

void AppDialog::SyncFromTarget() {
    const wxString typed = TrimAndUnquote(targetText->GetValue());
    // While the target is empty both fields and the remembered texts stay as they are.
    if (typed.empty()) return;
    // A web address gives no name or folder ("https:" and "example" are no parts of a path): what
    // the dialog filled in from the text before it became one goes again.
    wxString suggestedName, suggestedDir;
    if (!IsLinkNotPath(typed)) {
        // Without the trailing separator a folder is read like a file: /opt/tool/ gives the name
        // tool and the folder /opt. GetName leaves off the extension, so /opt/run.sh gives run.
        const wxFileName parsed(StripTrailingSeparators(typed));
        suggestedName = parsed.GetName();
        suggestedDir = parsed.GetPath(wxPATH_GET_VOLUME);
    }

    // A field follows the target while it is empty or still holds what the dialog put there.
    auto follow = [](wxTextCtrl* field, wxString& lastAuto, const wxString& suggestion) {
        // If the target goes from /opt/a.sh to /opt/b.sh, a name field that still holds the a put
        // there becomes b. Once the user has typed Mine, it matches neither case and stays;
        // clearing it makes it follow again.
        const wxString current = field->GetValue();
        if (current.empty() || (!lastAuto.empty() && current == lastAuto)) {
            field->ChangeValue(suggestion);
            lastAuto = suggestion;
        }
    };
    follow(nameText, lastAutoName, suggestedName);
    follow(workingDirText, lastAutoWorkingDir, suggestedDir);
}

void AppDialog::Refuse(const wxString& message, const wxString& caption, wxWindow* focus) {
    wxMessageBox(message, caption, wxOK | wxICON_WARNING, this);
    if (focus) focus->SetFocus();
}

void AppDialog::OnOk(wxCommandEvent&) {
    // A local copy: a refusal below must not touch the member, which GetEntry returns after a
    // cancel.
    const AppEntry e = CollectEntry();
    const wxString target = U(e.target);
    const wxString addCaption = U("添加应用");
    if (target.empty()) return Refuse(U("请选择目标文件或文件夹。"), addCaption, targetText);
    // Tests the text as typed, because e.target has been through NormalizePath. It comes before
    // the existence check, which would give a web address the less helpful message.
    if (IsLinkNotPath(TrimAndUnquote(targetText->GetValue())))
        return Refuse(U("应用的目标须是文件、程序或文件夹，不能是网址。"), addCaption, targetText);
    if (!wxFileExists(target) && !wxDirExists(target))
        return Refuse(U("目标文件或文件夹不存在，请重新选择。"), addCaption, targetText);
    if (e.name.empty()) return Refuse(U("请输入显示名称。"), addCaption, nameText);
    if (!e.working_dir.empty() && !wxDirExists(U(e.working_dir)))
        return Refuse(U("工作目录不存在。"), addCaption, workingDirText);
    // A key of 0 means that no hotkey is set, so there is nothing to validate.
    if (e.hotkey.key != 0) {
        const wxString problem = ValidateHotkey(e.hotkey);
        if (!problem.empty()) return Refuse(problem, U("快捷键无效"), hotkeyField);
    }
    // Asked last, so the caller's check sees only entries that passed everything above. Its
    // refusal names no field, so no focus is moved.
    if (onSave) {
        const wxString refusal = onSave(e);
        if (!refusal.empty()) return Refuse(refusal, U("无法保存"), nullptr);
    }
    entry = e;
    EndModal(wxID_OK);
}
