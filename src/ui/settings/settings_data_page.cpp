/*
 * Builds the data page and carries out its buttons' work on the folders, backups, configuration
 * files and the open database. The handlers mostly share one shape: ask where data would be lost
 * or time spent, make one call to a service, then show the outcome in a box. ReloadBackups keeps
 * the vector backups and the list rows in the same order, and SelectedBackup depends on that to
 * find the chosen file. Restore and import don't replace the running database; they stage a
 * change, and ShowWhatIsStaged then brings the notice at the top up to date.
 */
#include "ui/settings/settings_data_page.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "automation/registry.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/balloon.h"
#include "platform/file_manager.h"
#include "platform/shell.h"
#include "store/chosen_file_check.h"
#include "store/database.h"
#include "ui/kit/file_chooser.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/staged_change_text.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_logic.h"
#include "ui/settings/settings_page_parts.h"

namespace {

// Opens the folder in the file manager, creating it first when it is missing; false when it is
// not there and can't be made.
bool OpenOrCreateFolder(const wxString& folder) {
    wxLogNull quiet;  // a folder that can't be made gets the page's own message
    // wxPATH_MKDIR_FULL also creates missing parent folders; without it a missing parent would
    // make the call fail.
    if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
    platform::OpenFolderInFileManager(folder.utf8_string());
    return true;
}

// Handed to ImportRulesWarning as the test for a rule's action. A type that the registry doesn't
// find gives false, so it isn't counted among the dangerous ones.
bool IsDangerousAction(const std::string& actionType) {
    const IActionPlugin* action = AutomationRegistry::Instance().FindAction(actionType);
    return action && action->IsDangerous();
}

}  // namespace

SettingsDataPage::SettingsDataPage(wxWindow* book, Database& database) : database(database) {
    page = MakeScrolledPage(book);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Creates a button and binds it to a method of this page object. The page object isn't the
    // window, so it has to outlive these buttons; SettingsDialog sees to that by destroying its
    // children first.
    const auto button = [&](const char* label, void (SettingsDataPage::*handler)(wxCommandEvent&)) {
        auto* b = new wxButton(page, wxID_ANY, U(label));
        b->Bind(wxEVT_BUTTON, handler, this);
        return b;
    };

    // Created empty and hidden, so that it takes no room until ShowWhatIsStaged finds something to
    // tell.
    stagedNotice = new wxStaticText(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "stagedNotice");
    stagedNotice->SetForegroundColour(ThemeWarningText);
    stagedNotice->Hide();
    sizer->Add(stagedNotice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(8));

    auto* folder = new wxStaticBoxSizer(wxVERTICAL, page, U("数据目录"));
    auto* path = new wxStaticText(page, wxID_ANY, U("数据目录：") + DataDirectory());
    path->SetForegroundColour(ThemeTextMuted);
    folder->Add(path, 0, wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    folder->Add(MakeHint(page, U("便携模式：数据固定保存在程序同级的 data 目录，可随程序一起复制迁移。")), 0,
                wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    folder->Add(button("打开数据目录", &SettingsDataPage::OnOpenDataDirectory), 0, wxALL, page->FromDIP(8));
    sizer->Add(folder, 0, wxEXPAND | wxBOTTOM, page->FromDIP(8));

    auto* backupBox = new wxStaticBoxSizer(wxVERTICAL, page, U("数据库备份"));
    backupBox->Add(MakeHint(page, U("程序每天首次启动时自动备份，保留最近 7 份自动备份。")), 0,
                   wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    backupSummaryLabel = MakeHint(page, wxString());
    backupBox->Add(backupSummaryLabel, 0, wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    backupList = new ReportList(page, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE, wxSize(-1, page->FromDIP(140)));
    backupList->InsertColumn(0, U("备份时间"), wxLIST_FORMAT_LEFT, page->FromDIP(160));
    backupList->InsertColumn(1, U("大小"), wxLIST_FORMAT_LEFT, page->FromDIP(90));
    backupList->InsertColumn(2, U("文件名"), wxLIST_FORMAT_LEFT, page->FromDIP(300));
    backupBox->Add(backupList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    auto* backupButtons = new wxBoxSizer(wxHORIZONTAL);
    backupButtons->Add(button("立即备份", &SettingsDataPage::OnBackupNow), 0, wxRIGHT, page->FromDIP(6));
    backupButtons->Add(button("恢复所选", &SettingsDataPage::OnRestoreBackup), 0, wxRIGHT, page->FromDIP(6));
    backupButtons->Add(button("删除所选", &SettingsDataPage::OnDeleteBackup), 0, wxRIGHT, page->FromDIP(6));
    backupButtons->Add(button("打开备份文件夹", &SettingsDataPage::OnOpenBackupFolder), 0);
    backupBox->Add(backupButtons, 0, wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    backupBox->Add(MakeHint(page, U("恢复备份会覆盖当前数据库，安排后需要退出并重新启动程序。")), 0, wxALL,
                   page->FromDIP(8));
    sizer->Add(backupBox, 0, wxEXPAND | wxBOTTOM, page->FromDIP(8));

    auto* config = new wxStaticBoxSizer(wxVERTICAL, page, U("完整配置"));
    config->Add(
        MakeHint(page,
                 U("一次导出或导入应用、分类、记事、自动化规则和全部设置。导入会覆盖当前数据，并在下次启动时生效。")),
        0, wxALL, page->FromDIP(8));
    auto* configButtons = new wxBoxSizer(wxHORIZONTAL);
    configButtons->Add(button("导出全部配置...", &SettingsDataPage::OnExportConfig), 0, wxRIGHT, page->FromDIP(8));
    configButtons->Add(button("导入全部配置...", &SettingsDataPage::OnImportConfig), 0);
    config->Add(configButtons, 0, wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(8));
    sizer->Add(config, 0, wxEXPAND | wxBOTTOM, page->FromDIP(8));

    auto* care = new wxStaticBoxSizer(wxVERTICAL, page, U("数据库维护"));
    care->Add(MakeHint(page, U("完整性检查会读取整个数据库；压缩数据库可回收未使用的空间。错误会写入日志文件。")), 0,
              wxALL, page->FromDIP(8));
    auto* careButtons = new wxBoxSizer(wxHORIZONTAL);
    careButtons->Add(button("检查完整性", &SettingsDataPage::OnCheckIntegrity), 0, wxRIGHT, page->FromDIP(8));
    careButtons->Add(button("压缩数据库", &SettingsDataPage::OnCompactDatabase), 0, wxRIGHT, page->FromDIP(8));
    careButtons->Add(button("查看错误日志", &SettingsDataPage::OnShowErrorLog), 0);
    care->Add(careButtons, 0, wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(8));
    sizer->Add(care, 0, wxEXPAND | wxBOTTOM, page->FromDIP(4));
    sizer->AddSpacer(page->FromDIP(4));

    page->SetSizer(sizer);
    // Needs the sizer set just above, since it lays the page out again. It runs on opening too,
    // because a restore or import staged earlier in this run is still waiting when the dialog is
    // opened again.
    ShowWhatIsStaged();
    page->FitInside();
    ReloadBackups();
}

wxWindow* SettingsDataPage::Window() const { return page; }

wxWindow* SettingsDataPage::Owner() const { return wxGetTopLevelParent(page); }

// Reads the backups afresh and rebuilds the rows, with row i standing for backups[i]. Sorting the
// list control alone would break that link and make restore or delete act on another file.
// Pointers from SelectedBackup are dead after this call.
void SettingsDataPage::ReloadBackups() {
    backups = ListBackups();
    backupList->DeleteAllItems();
    for (size_t i = 0; i < backups.size(); ++i) {
        const BackupInfo& backup = backups[i];
        const long row = static_cast<long>(i);
        backupList->InsertItem(row,
                               backup.modified.IsValid() ? backup.modified.Format("%Y-%m-%d %H:%M:%S") : U("未知"));
        backupList->SetItem(row, 1, FormatFileSize(backup.size.GetValue()));
        backupList->SetItem(row, 2, wxFileName(backup.path).GetFullName());
    }
    // Selects the first backup, so that restore and delete have a target straight away. An empty
    // list has no row 0.
    if (!backups.empty()) backupList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    backupSummaryLabel->SetLabel(
        wxString::Format(U("共 %d 份备份；选中后可恢复或删除。"), static_cast<int>(backups.size())));
}

void SettingsDataPage::ShowWhatIsStaged() {
    const std::optional<StagedChange> staged = StagedThisRun();
    // SetLabelText shows an ampersand as it is, where SetLabel would take it for a shortcut mark.
    stagedNotice->SetLabelText(staged ? StagedChangeDetails(*staged, platform::NotificationAreaAvailable())
                                      : wxString());
    stagedNotice->Show(staged.has_value());
    // Showing or hiding the notice moves everything below it. Layout places the controls again,
    // and FitInside then corrects the scrolling range to the new height.
    page->Layout();
    page->FitInside();
}

// Returns the backup behind the selected row, or tells the user to choose one and returns null, so
// callers just stop on null. The caption names the action that asked. The pointer leads into
// backups and lasts only until the next ReloadBackups.
const BackupInfo* SettingsDataPage::SelectedBackup(const wxString& caption) {
    const long row = backupList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || row >= static_cast<long>(backups.size())) {
        wxMessageBox(U("请先在列表中选择一份备份。"), caption, wxOK | wxICON_INFORMATION, Owner());
        return nullptr;
    }
    return &backups[static_cast<size_t>(row)];
}

namespace {

// A failure that also goes to the error log, with the text the box shows.
void ShowLoggedError(wxWindow* parent, const wxString& text, const wxString& caption, long icon = wxICON_ERROR) {
    // Logged before the box opens, so the entry doesn't wait for the user to close it.
    LogError(text);
    wxMessageBox(text, caption, wxOK | icon, parent);
}

}  // namespace

void SettingsDataPage::OnOpenDataDirectory(wxCommandEvent&) {
    const wxString folder = DataDirectory();
    if (!OpenOrCreateFolder(folder)) {
        wxMessageBox(U("无法访问数据目录：\n") + folder, U("错误"), wxOK | wxICON_ERROR, Owner());
    }
}

void SettingsDataPage::OnOpenBackupFolder(wxCommandEvent&) {
    const wxString folder = BackupDirectory();
    if (!OpenOrCreateFolder(folder)) {
        wxMessageBox(U("无法创建备份目录：\n") + folder, U("错误"), wxOK | wxICON_ERROR, Owner());
    }
}

void SettingsDataPage::OnBackupNow(wxCommandEvent&) {
    wxString error, created;
    // On failure error holds the text for the user; on success created holds the name to show.
    // "manual" marks the backup as one asked for here. The list is reloaded before the box, so the
    // new backup is already visible behind it.
    if (!CreateBackup(database, "manual", error, &created)) {
        ShowLoggedError(Owner(), error, U("备份失败"));
        return;
    }
    ReloadBackups();
    wxMessageBox(U("数据库备份已创建：\n") + created, U("备份完成"), wxOK | wxICON_INFORMATION, Owner());
}

void SettingsDataPage::OnRestoreBackup(wxCommandEvent&) {
    const BackupInfo* backup = SelectedBackup(U("恢复备份"));
    if (!backup) return;
    // The path is copied so that the later steps don't depend on a pointer into backups while
    // boxes are open.
    const wxString path = backup->path;
    if (wxMessageBox(U("恢复备份会覆盖当前数据库。\n\n选择继续后，需要退出并重新启动程序，备份会在下次启动时自动应用。"
                       "是否继续？"),
                     U("恢复备份"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, Owner()) != wxYES) {
        return;
    }
    wxString error;
    // Only schedules the restore: the database in use stays open and unchanged, and the backup is
    // applied at the next start. That is why the notice is refreshed and the user is told to
    // restart, while the backup list needs no reload.
    if (!ScheduleRestore(path, error)) {
        ShowLoggedError(Owner(), error, U("恢复备份失败"));
        return;
    }
    ShowWhatIsStaged();
    wxMessageBox(U("已准备恢复备份。\n\n请退出程序并重新启动，下次启动时会自动应用该备份。"), U("恢复已安排"),
                 wxOK | wxICON_INFORMATION, Owner());
}

void SettingsDataPage::OnDeleteBackup(wxCommandEvent&) {
    const BackupInfo* backup = SelectedBackup(U("删除备份"));
    if (!backup) return;
    const wxString path = backup->path;
    if (wxMessageBox(U("确定删除这份备份吗？\n\n") + wxFileName(path).GetFullName(), U("删除备份"),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Owner()) != wxYES) {
        return;
    }
    // The inner block limits the silence to the removal itself; wxWidgets' own messages are back
    // on before the failure is logged and shown.
    bool removed = false;
    {
        wxLogNull quiet;  // the failure gets the page's own message
        removed = wxRemoveFile(path);
    }
    if (!removed) {
        ShowLoggedError(Owner(), U("无法删除备份文件：") + path, U("删除备份失败"));
        return;
    }
    ReloadBackups();
}

void SettingsDataPage::OnExportConfig(wxCommandEvent&) {
    // Year, month and day in this order make the suggested names sort by date. The name is only a
    // proposal, and the chooser asks before replacing an existing file.
    const wxString name = "Zendrik-config-" + wxDateTime::Now().Format("%Y%m%d") + ".zdkconfig";
    const std::optional<wxString> chosen =
        ChooseFile(Owner(), {U("导出全部配置"), wxString(), name,
                             U("完整配置 (*.zdkconfig)|*.zdkconfig|所有文件 (*.*)|") + wxALL_FILES_PATTERN,
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (!chosen) return;
    const wxString& path = *chosen;
    wxString error;
    if (!ExportFullConfig(database, path, error)) {
        ShowLoggedError(Owner(), error, U("导出失败"));
        return;
    }
    wxMessageBox(U("全部配置已导出：\n") + path + U("\n\n包含应用、分类、记事、自动化规则和设置。"), U("导出完成"),
                 wxOK | wxICON_INFORMATION, Owner());
}

void SettingsDataPage::OnImportConfig(wxCommandEvent&) {
    const std::optional<wxString> chosen =
        ChooseFile(Owner(), {U("导入全部配置"), wxString(), wxString(),
                             U("完整配置 (*.zdkconfig;*.db)|*.zdkconfig;*.db|所有文件 (*.*)|") + wxALL_FILES_PATTERN,
                             wxFD_OPEN | wxFD_FILE_MUST_EXIST});
    if (!chosen) return;
    const wxString& path = *chosen;
    // The file is checked before anything reads it, and the question counts the rules of the
    // checked copy, which is what gets staged.
    CheckedImport import;
    wxString error;
    // The order is check, ask, stage. A file that fails the check never reaches the question, and
    // answering no returns before Stage, so nothing is left waiting for the next start.
    if (!import.Check(path, error)) {
        ShowLoggedError(Owner(), error, U("导入失败"));
        return;
    }
    wxString question = U("导入会覆盖当前的应用、分类、记事、自动化规则和设置。\n\n确定继续吗？");
    // Imported rules run after the next start; say so, and how many could change the system.
    if (const wxString rules = ImportRulesWarning(import.Rules(), IsDangerousAction); !rules.empty()) {
        question += "\n\n" + rules;
    }
    if (wxMessageBox(question, U("导入全部配置"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, Owner()) != wxYES) return;
    if (!import.Stage(error)) {
        ShowLoggedError(Owner(), error, U("导入失败"));
        return;
    }
    // Reached only after staging worked, so the notice speaks of this import. The data in use
    // stays as it is until the restart.
    ShowWhatIsStaged();
    wxMessageBox(U("已准备导入全部配置。\n\n请退出程序并重新启动，下次启动时会应用该配置。"), U("导入已安排"),
                 wxOK | wxICON_INFORMATION, Owner());
}

void SettingsDataPage::OnCheckIntegrity(wxCommandEvent&) {
    // There are three outcomes. The check may fail to run, which is an error; it may answer
    // exactly "ok", which is a pass; any other text describes problems found and is logged and
    // shown as a warning, although the call itself succeeded.
    const auto result = database.IntegrityCheck();
    if (!result) {
        ShowLoggedError(Owner(), U("完整性检查失败：\n") + U(result.ErrorText()), U("数据库维护"));
        return;
    }
    if (result.Value() == "ok") {
        wxMessageBox(U("数据库完整性检查通过。"), U("数据库维护"), wxOK | wxICON_INFORMATION, Owner());
        return;
    }
    ShowLoggedError(Owner(), U("数据库完整性检查发现问题：\n") + U(result.Value()), U("数据库维护"), wxICON_WARNING);
}

void SettingsDataPage::OnCompactDatabase(wxCommandEvent&) {
    if (wxMessageBox(U("压缩数据库会重建数据文件，可能需要一些时间。\n\n是否继续？"), U("压缩数据库"),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Owner()) != wxYES) {
        return;
    }
    // Runs inside the button's handler, so the window waits until the rebuild is over, and the
    // success box can only follow a finished one.
    if (const auto vacuumed = database.Vacuum(); !vacuumed) {
        ShowLoggedError(Owner(), U("压缩数据库失败：\n") + U(vacuumed.ErrorText()), U("数据库维护"));
        return;
    }
    wxMessageBox(U("数据库压缩完成。"), U("数据库维护"), wxOK | wxICON_INFORMATION, Owner());
}

void SettingsDataPage::OnShowErrorLog(wxCommandEvent&) {
    const wxString log = ErrorLogPath();
    // Without this test a missing log would be handed to the shell, which has nothing to open.
    // Here a missing file is reported as there being no log yet.
    if (!wxFileExists(log)) {
        wxMessageBox(U("暂无错误日志。"), U("错误日志"), wxOK | wxICON_INFORMATION, Owner());
        return;
    }
    platform::ShellLaunch({"open", log.utf8_string(), std::nullopt, std::nullopt});
}
