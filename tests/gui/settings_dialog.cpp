// The settings dialog against a real data folder: its pages and tabs, the hotkey check on
// confirming, categories in the store (also by dragging), and every button of the data page,
// including a restore that the next start applies.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "app/startup.h"
#include "appdlg_modal.h"
#include "chooser_answers.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "fake_platform/fake_file_manager.h"
#include "fake_platform/fake_shell.h"
#include "fake_platform/fake_system_name.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/backup_service.h"
#include "store/category_repository.h"
#include "store/chosen_file_check.h"
#include "store/database.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/settings/about_dialog.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/tab_strip.h"
#include "ui/kit/theme.h"
#include "window_capture.h"
#include "version.h"

using appdlg::ExpectBox;
using appdlg::SeenBox;

namespace {

wxButton* FindButton(wxWindow* root, const wxString& label) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == label) return button;
        if (wxButton* found = FindButton(child, label)) return found;
    }
    return nullptr;
}

void Click(wxWindow* root, const char* label) {
    wxButton* button = FindButton(root, U(label));
    ASSERT_NE(button, nullptr) << label;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Answers the category-name prompt with a text.
class TypeName : public wxExpectModalBase<wxTextEntryDialog, TypeName> {
public:
    explicit TypeName(wxString typed) : typed_(std::move(typed)) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override {
        dlg->SetValue(typed_);
        return wxID_OK;
    }

private:
    wxString typed_;
};

// The category-name prompt asked again after a refusal: it holds the refused text; cancelled.
class AskedAgainWith : public wxExpectModalBase<wxTextEntryDialog, AskedAgainWith> {
public:
    explicit AskedAgainWith(wxString text) : text_(std::move(text)) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override {
        EXPECT_EQ(dlg->GetValue(), text_);
        return wxID_CANCEL;
    }

private:
    wxString text_;
};

// The export or import file chooser, answered with path while alive; checks its title and its
// wildcard (which ends in the platform's "all files" pattern).
class ChooseConfig : public ChooserAnswers {
public:
    ChooseConfig(const char* title, const char* wildcard, const wxString& path)
        : ChooserAnswers({path}), title_(U(title)), wildcard_(U(wildcard) + wxALL_FILES_PATTERN) {}
    ~ChooseConfig() {
        EXPECT_EQ(Request().title, title_);
        EXPECT_EQ(Request().wildcard, wildcard_);
    }

private:
    wxString title_, wildcard_;
};
const char* const kExportWildcard = "完整配置 (*.zdkconfig)|*.zdkconfig|所有文件 (*.*)|";
const char* const kImportWildcard = "完整配置 (*.zdkconfig;*.db)|*.zdkconfig;*.db|所有文件 (*.*)|";

// A first start of the program in a fresh data folder, as the main window gets it.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest() {
        hooks.messageBox = [this](const wxString& text, const wxString&, long) { startBoxes.push_back(text); };
#ifdef __WINDOWS__
        hooks.instanceName = wxString::Format("Zendrik-settings-test-%lu", wxGetProcessId());
#endif
        Start();
        fake_platform::FileManager().Reset();
        fake_platform::ResetShell();
    }
    ~SettingsDialogTest() override { ReleaseServices(services); }

    void Start() { EXPECT_TRUE(PrepareServices(false, hooks, services)); }

    std::unique_ptr<SettingsDialog> Make(int tab = 0, Hotkey show = {3, ' '}, Hotkey notes = {3, 'N'}) {
        return std::make_unique<SettingsDialog>(nullptr, *services.categories, *services.apps, *services.database, show,
                                                notes, 64, true, false, tab);
    }

    std::vector<std::string> CategoryNames() { return Names(services.categories->List().Value()); }

    ScopedAppDirectory app;
    StartupHooks hooks;
    std::vector<wxString> startBoxes;
    AppServices services;
};

}  // namespace

TEST_F(SettingsDialogTest, OpensOnTheClampedTabAndTheStripSwitchesTheBook) {
    for (const auto& [tab, shown] : {std::pair{-1, 0}, {1, 1}, {2, 2}, {7, 2}}) {
        SCOPED_TRACE(tab);
        auto dlg = Make(tab);
        EXPECT_EQ(dlg->GetCurrentTab(), shown);
        EXPECT_EQ(dlg->GetPageBook()->GetSelection(), shown);
    }
    auto dlg = Make(0);
    dlg->Show();
    wxKeyEvent left(wxEVT_KEY_DOWN);
    left.m_keyCode = WXK_LEFT;
    dlg->GetTabStrip()->ProcessWindowEvent(left);  // from the first to the last
    EXPECT_EQ(dlg->GetCurrentTab(), 2);
    EXPECT_EQ(dlg->GetPageBook()->GetSelection(), 2);
    wxKeyEvent right(wxEVT_KEY_DOWN);
    right.m_keyCode = WXK_RIGHT;
    dlg->GetTabStrip()->ProcessWindowEvent(right);
    EXPECT_EQ(dlg->GetPageBook()->GetSelection(), 0);
    dlg->GetTabStrip()->SetSelection(5);  // silent: the book stays
    EXPECT_EQ(dlg->GetCurrentTab(), 2);
    EXPECT_EQ(dlg->GetPageBook()->GetSelection(), 0);
}

// On a display with room for it every page shows whole: a scrolled page gives no sign that more
// lies below the fold (GTK's scroll bars hide until the pointer comes near).
TEST_F(SettingsDialogTest, EveryPageFitsTheDialogWhenTheDisplayHasRoom) {
    auto dlg = Make(0);
    dlg->Show();
    wxSimplebook* book = dlg->GetPageBook();
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        SCOPED_TRACE(i);
        book->ChangeSelection(i);
        wxWindow* page = book->GetPage(i);
        ASSERT_TRUE(guitest::PumpUntil([&] { return page->IsShownOnScreen(); }));
        page->Layout();
        EXPECT_LE(page->GetSizer()->GetMinSize().y, page->GetClientSize().y);
    }
}

TEST_F(SettingsDialogTest, OkRefusesBadHotkeysOnTheGeneralPageThenHandsBackTheValues) {
    auto dlg = Make(2, Hotkey{}, Hotkey{3, 'N'});
    guitest::ModalGuard guard(*dlg);
    dlg->CallAfter([&] {
        wxTEST_DIALOG(Click(dlg.get(), "确定"), ExpectBox(wxID_OK, U("请为主窗口设置一个快捷键。"), U("设置")));
        EXPECT_EQ(dlg->GetPageBook()->GetSelection(), 0);
        EXPECT_EQ(dlg->GetCurrentTab(), 0);
        dlg->GetShowWindowHotkeyCtrl()->SetHotkey({3, 'N'});
        wxTEST_DIALOG(Click(dlg.get(), "确定"),
                      ExpectBox(wxID_OK, U("主窗口和记事本不能使用同一个快捷键。"), U("设置")));
        dlg->GetShowWindowHotkeyCtrl()->SetHotkey({6, 'K'});
        dlg->GetTileSizeSlider()->SetValue(180);
        wxCommandEvent moved(wxEVT_SLIDER, dlg->GetTileSizeSlider()->GetId());
        dlg->GetTileSizeSlider()->ProcessWindowEvent(moved);
        EXPECT_EQ(dlg->GetTileSizeLabel()->GetLabel(), "180 DIP");
        Click(dlg.get(), "确定");
    });
    EXPECT_EQ(dlg->ShowModal(), wxID_OK);
    EXPECT_EQ(dlg->GetShowWindowHotkey(), (Hotkey{6, 'K'}));
    EXPECT_EQ(dlg->GetNotesHotkey(), (Hotkey{3, 'N'}));
    EXPECT_EQ(dlg->GetTileSize(), 180);
    EXPECT_TRUE(dlg->IsDoubleClickLaunch());
    EXPECT_FALSE(dlg->IsStartWithWindows());
}

TEST_F(SettingsDialogTest, CategoriesChangeInTheStoreAtOnce) {
    auto dlg = Make(1);
    dlg->Show();
    wxListBox* list = dlg->GetCategoryList();
    EXPECT_FALSE(dlg->CategoriesChanged);

    wxTEST_DIALOG(Click(dlg.get(), "添加分类"), TypeName(U("工具")));
    wxTEST_DIALOG(Click(dlg.get(), "添加分类"), TypeName(U("办公")));
    EXPECT_TRUE(dlg->CategoriesChanged);
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"未分类", "工具", "办公"}));
    EXPECT_EQ(list->GetSelection(), 2);  // the new one
    // A refused name is asked for again with the text as typed.
    wxTEST_DIALOG(Click(dlg.get(), "添加分类"), TypeName(U("工具")),
                  ExpectBox(wxID_OK, U("添加分类失败：\n分类名称已存在。"), U("错误")), AskedAgainWith(U("工具")));
    wxTEST_DIALOG(Click(dlg.get(), "添加分类"), TypeName(U("  ")),
                  ExpectBox(wxID_OK, U("分类名称不能为空。"), U("添加分类")), AskedAgainWith(U("  ")));

    Click(dlg.get(), "↑ 上移");
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"未分类", "办公", "工具"}));
    EXPECT_EQ(list->GetSelection(), 1);

    // Drag the last row onto the first: it takes the first row's place and stays selected.
    list->SetSize(list->GetBestSize());
    const auto rowPoint = [list](int row) {
        for (int y = 0; y < list->GetClientSize().y; ++y) {
            if (list->HitTest(wxPoint(10, y)) == row) return wxPoint(10, y + 2);
        }
        return wxPoint(-1, -1);
    };
    ASSERT_TRUE(guitest::PumpUntil([&] { return rowPoint(2).y >= 0; }));
    const wxPoint from = rowPoint(2), to = rowPoint(0);
    const auto mouse = [list](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, from);
    mouse(wxEVT_MOTION, to);
    mouse(wxEVT_LEFT_UP, to);
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"工具", "未分类", "办公"}));
    EXPECT_EQ(list->GetSelection(), 0);

    // Deleting a category with apps names how many move to the default category.
    const int64_t tools = services.categories->List().Value()[0].id;
    AddTestApp(*services.apps, "编辑器", "C:\\a.exe", tools);
    AddTestApp(*services.apps, "终端", "C:\\b.exe", tools);
    list->SetSelection(0);
    wxTEST_DIALOG(
        Click(dlg.get(), "删除分类"),
        ExpectBox(wxID_NO, U("确定删除分类「工具」吗？\n\n该分类下的 2 个应用将移动到「未分类」。"), U("删除分类")));
    EXPECT_EQ(CategoryNames().size(), 3u);
    wxTEST_DIALOG(Click(dlg.get(), "删除分类"), ExpectBox(wxID_YES));
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"未分类", "办公"}));
    EXPECT_EQ(list->GetString(list->GetSelection()), U("未分类  · 默认  (2 个应用)"));
}

// The same drag with the real pointer (the system's input simulator), so the toolkit's own list
// control sees the press, the moves and the release as a user's.
TEST_F(SettingsDialogTest, ARealPointerDragMovesACategory) {
#ifdef __WINDOWS__
    GTEST_SKIP() << "under wine the simulated press and drag on this list never completes; the made-up events "
                    "of the test above drive the Windows build";
#endif
    auto dlg = Make(1);
    wxTEST_DIALOG(Click(dlg.get(), "添加分类"), TypeName(U("工具")));
    wxTEST_DIALOG(Click(dlg.get(), "添加分类"), TypeName(U("办公")));
    dlg->SetSize(wxSize(dlg->GetSize().x, 1000));  // the whole list above the fold
    ASSERT_TRUE(guitest::BringToTop(*dlg));
    wxListBox* list = dlg->GetCategoryList();
    ASSERT_TRUE(guitest::PumpUntil([&] { return list->IsShownOnScreen() && list->HitTest(wxPoint(10, 4)) == 0; }));
    const auto rowOnScreen = [list](int row) {
        for (int y = 0; y < list->GetClientSize().y; ++y) {
            if (list->HitTest(wxPoint(20, y)) == row) return list->ClientToScreen(wxPoint(20, y + 3));
        }
        return wxPoint(-1, -1);
    };
    const auto rowOf = [this](const std::string& name) {
        const std::vector<std::string> names = CategoryNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // Each step of the pointer returns once the list has handled it. A loaded machine can drop a
    // press or a move: the drag is made again, from where the row is then, until the row is first
    // (a drag cut short moves it part of the way, which the next one finishes).
    guitest::RealMouse mouse;
    const wxPoint to = rowOnScreen(0);
    ASSERT_GE(to.y, 0);
    const auto drag = [&] {
        const wxPoint from = rowOnScreen(rowOf("办公"));
        if (!mouse.MoveTo(from) || !mouse.Down()) return;
        for (int step = 1; step <= 8; ++step) mouse.MoveTo(from + (to - from) * step / 8);
        mouse.Up();
    };
    EXPECT_TRUE(guitest::RepeatInputUntil(drag, [&] { return rowOf("办公") == 0; }));
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"办公", "未分类", "工具"}));
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_TRUE(dlg->CategoriesChanged);

    // The list still takes a plain click after the drag.
    EXPECT_TRUE(guitest::RepeatInputUntil([&] { if (mouse.MoveTo(rowOnScreen(2))) mouse.Click(); },
                                          [&] { return list->GetSelection() == 2; }));
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"办公", "未分类", "工具"}));
}

// While a restore or an import waits for the next start, the data page says so at its top, also
// when the dialog is opened again: the file, what the next start does, and how to get there.
TEST_F(SettingsDialogTest, TheDataPageTellsAStagedRestoreOrImportWhileItWaits) {
    const auto notice = [](wxWindow* dlg) {
        return dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("stagedNotice", dlg));
    };
    wxString backup;
    {
        auto dlg = Make(2);
        ASSERT_NE(notice(dlg.get()), nullptr);
        EXPECT_FALSE(notice(dlg.get())->IsShown());
        wxTEST_DIALOG(Click(dlg.get(), "立即备份"), ExpectBox(wxID_OK));
        backup = dlg->GetBackupList()->GetItemText(0, 2);
        wxTEST_DIALOG(Click(dlg.get(), "恢复所选"), ExpectBox(wxID_NO));
        EXPECT_FALSE(notice(dlg.get())->IsShown());  // declined: nothing staged
        wxTEST_DIALOG(Click(dlg.get(), "恢复所选"), ExpectBox(wxID_YES), ExpectBox(wxID_OK));
        EXPECT_TRUE(notice(dlg.get())->IsShown());
    }
    const wxString restoreText = U("已安排恢复备份：") + backup +
                                 U("\n退出并重新启动程序时会应用该备份，在此之前所做的修改都会被覆盖。"
                                   "\n关闭窗口只会把程序隐藏到托盘，请从托盘图标的菜单中选择「退出」。");
    auto dlg = Make(2);
    EXPECT_TRUE(notice(dlg.get())->IsShown());
    EXPECT_EQ(notice(dlg.get())->GetLabelText(), restoreText);
    EXPECT_GT(notice(dlg.get())->GetSize().y, 0);

    // An import staged after it takes its place.
    TempDir files;
    const wxString exported = files.File("all.zdkconfig");
    wxString error;
    ASSERT_TRUE(ExportFullConfig(*services.database, exported, error)) << error;
    {
        ChooseConfig chosen("导入全部配置", kImportWildcard, exported);
        wxTEST_DIALOG(Click(dlg.get(), "导入全部配置..."), ExpectBox(wxID_YES), ExpectBox(wxID_OK));
    }
    EXPECT_EQ(notice(dlg.get())->GetLabelText(),
              U("已安排导入全部配置：all.zdkconfig\n退出并重新启动程序时会应用该配置，在此之前所做的修改都会被覆盖。"
                "\n关闭窗口只会把程序隐藏到托盘，请从托盘图标的菜单中选择「退出」。"));
}

TEST_F(SettingsDialogTest, DataPageBacksUpRestoresExportsImportsAndMaintains) {
    auto dlg = Make(2);
    wxListCtrl* list = dlg->GetBackupList();
    const int before = list->GetItemCount();  // the daily backup of the start
    SeenBox seen;
    wxTEST_DIALOG(Click(dlg.get(), "立即备份"), ExpectBox(wxID_OK, wxString(), U("备份完成"), &seen));
    ASSERT_EQ(list->GetItemCount(), before + 1);
    EXPECT_TRUE(list->GetItemText(0, 2).StartsWith("manual-")) << list->GetItemText(0, 2);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    EXPECT_EQ(dlg->GetBackupSummaryLabel()->GetLabel(),
              wxString::Format(U("共 %d 份备份；选中后可恢复或删除。"), before + 1));
    EXPECT_TRUE(seen.message.StartsWith(U("数据库备份已创建：\n")));

    // Restore the backup, then change the data: the next start brings back the backup's state.
    wxTEST_DIALOG(Click(dlg.get(), "恢复所选"), ExpectBox(wxID_NO, wxString(), U("恢复备份")));
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
    wxTEST_DIALOG(Click(dlg.get(), "恢复所选"), ExpectBox(wxID_YES), ExpectBox(wxID_OK, wxString(), U("恢复已安排")));
    EXPECT_TRUE(wxFileExists(PendingRestorePath()));
    AddTestCategory(*services.categories, "备份之后");

    // Export and import the whole configuration; a file that is no configuration is refused.
    TempDir files;
    {
        ChooserAnswers cancelled({std::nullopt});
        Click(dlg.get(), "导出全部配置...");  // no file, no message
    }
    const wxString exported = files.File("all.zdkconfig");
    {
        ChooseConfig chosen("导出全部配置", kExportWildcard, exported);
        wxTEST_DIALOG(Click(dlg.get(), "导出全部配置..."), ExpectBox(wxID_OK, wxString(), U("导出完成"), &seen));
    }
    EXPECT_TRUE(seen.message.Contains(exported)) << seen.message;
    wxString invalid;
    EXPECT_TRUE(ValidateConfigFile(exported, invalid)) << invalid;
    const wxString junk = files.File("junk.zdkconfig");
    wxFile(junk, wxFile::write).Write("not a database");
    {
        ChooseConfig chosen("导入全部配置", kImportWildcard, junk);
        wxTEST_DIALOG(Click(dlg.get(), "导入全部配置..."),
                      ExpectBox(wxID_OK, wxString(), U("导入失败"), &seen));  // refused before the question
    }
    EXPECT_FALSE(seen.message.empty());
    EXPECT_TRUE(wxFileExists(ErrorLogPath()));  // the refusal is logged

    wxTEST_DIALOG(Click(dlg.get(), "检查完整性"), ExpectBox(wxID_OK, U("数据库完整性检查通过。"), U("数据库维护")));
    wxTEST_DIALOG(Click(dlg.get(), "压缩数据库"), ExpectBox(wxID_YES), ExpectBox(wxID_OK, U("数据库压缩完成。")));
    Click(dlg.get(), "查看错误日志");
    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    EXPECT_EQ(fake_platform::ShellRequests()[0].file, ErrorLogPath().utf8_string());
    EXPECT_FALSE(fake_platform::ShellRequests()[0].parameters);
    Click(dlg.get(), "打开备份文件夹");
    EXPECT_EQ(fake_platform::FileManager().opened, std::vector<std::string>{BackupDirectory().utf8_string()});

    // Deleting asks with the file name, then the row goes without a message.
    const wxString name = list->GetItemText(0, 2);
    wxTEST_DIALOG(Click(dlg.get(), "删除所选"),
                  ExpectBox(wxID_YES, U("确定删除这份备份吗？\n\n") + name, U("删除备份")));
    EXPECT_EQ(list->GetItemCount(), before);
    dlg.reset();

    ReleaseServices(services);
    Start();
    EXPECT_TRUE(startBoxes.empty());
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"未分类"}));  // the backup's state
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));
}

TEST_F(SettingsDialogTest, ImportQuestionCountsTheFilesEnabledAndDangerousRules) {
    TempDir files;
    const wxString plain = files.File("plain.zdkconfig"), withRules = files.File("rules.zdkconfig");
    wxString error;
    ASSERT_TRUE(ExportFullConfig(*services.database, plain, error)) << error;
    const auto addRule = [this](const char* action, bool enabled) {
        AutomationRule rule;
        rule.name = action;
        rule.enabled = enabled;
        rule.trigger_type = "startup";
        rule.action_type = action;
        ASSERT_TRUE(services.automations->Add(rule)) << action;
    };
    addRule("run_command", true);
    addRule("run_program", false);
    addRule("show_notification", true);
    ASSERT_TRUE(ExportFullConfig(*services.database, withRules, error)) << error;

    auto dlg = Make(2);
    const wxString question = U("导入会覆盖当前的应用、分类、记事、自动化规则和设置。\n\n确定继续吗？");
    SeenBox seen;
    {
        ChooseConfig chosen("导入全部配置", kImportWildcard, plain);
        wxTEST_DIALOG(Click(dlg.get(), "导入全部配置..."), ExpectBox(wxID_NO, question, U("导入全部配置")));
    }
    {
        ChooseConfig chosen("导入全部配置", kImportWildcard, withRules);
        wxTEST_DIALOG(Click(dlg.get(), "导入全部配置..."), ExpectBox(wxID_NO, wxString(), U("导入全部配置"), &seen));
    }
    EXPECT_TRUE(seen.message.StartsWith(question + "\n\n")) << seen.message;
    EXPECT_TRUE(seen.message.Contains(U("2 条已启用的自动化规则，其中 1 条"))) << seen.message;
    EXPECT_FALSE(wxFileExists(PendingRestorePath()));  // answered no

    // Two more enabled rules only in the file's log (a copy of a running program's database):
    // the question counts them, and the staged file holds what the question counted.
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(withRules.utf8_string().c_str(), &c), SQLITE_OK);
    sqlite3_exec(c, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(c,
                           "INSERT INTO automation_rules(name, enabled, trigger_type, action_type) VALUES"
                           "('two', 1, 'startup', 'run_command'), ('three', 1, 'startup', 'show_main');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    ASSERT_TRUE(wxFileExists(withRules + "-wal"));
    {
        ChooseConfig chosen("导入全部配置", kImportWildcard, withRules);
        wxTEST_DIALOG(Click(dlg.get(), "导入全部配置..."), ExpectBox(wxID_YES, wxString(), U("导入全部配置"), &seen),
                      ExpectBox(wxID_OK, wxString(), U("导入已安排")));
    }
    EXPECT_TRUE(seen.message.Contains(U("4 条已启用的自动化规则，其中 2 条"))) << seen.message;
    EXPECT_EQ(RawText(PendingRestorePath().utf8_string(), "SELECT count(*) FROM automation_rules WHERE enabled = 1;"),
              "4");
}

TEST_F(SettingsDialogTest, EmptyBackupListAnswersRestoreAndDeleteWithAHint) {
    for (const BackupInfo& backup : ListBackups()) wxRemoveFile(backup.path);
    auto dlg = Make(2);
    EXPECT_EQ(dlg->GetBackupList()->GetItemCount(), 0);
    EXPECT_EQ(dlg->GetBackupSummaryLabel()->GetLabel(), U("共 0 份备份；选中后可恢复或删除。"));
    wxTEST_DIALOG(Click(dlg.get(), "恢复所选"), ExpectBox(wxID_OK, U("请先在列表中选择一份备份。"), U("恢复备份")));
    wxTEST_DIALOG(Click(dlg.get(), "删除所选"), ExpectBox(wxID_OK, U("请先在列表中选择一份备份。"), U("删除备份")));
    if (wxFileExists(ErrorLogPath())) wxRemoveFile(ErrorLogPath());
    wxTEST_DIALOG(Click(dlg.get(), "查看错误日志"), ExpectBox(wxID_OK, U("暂无错误日志。"), U("错误日志")));
    EXPECT_TRUE(fake_platform::ShellRequests().empty());
}

TEST(AboutDialog, ShowsTheBuildsVersionAndClosesWithOk) {
    AboutDialog dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), U("关于"));
    EXPECT_FALSE(dlg.HasFlag(wxRESIZE_BORDER));
    EXPECT_GE(dlg.GetMinSize().x, dlg.FromDIP(480));
    EXPECT_EQ(AppVersionText(), ZENDRIK_VERSION);
    guitest::ModalGuard guard(dlg);
    dlg.CallAfter([&] {
        wxCommandEvent close(wxEVT_BUTTON, wxID_OK);
        dlg.FindWindow(wxID_OK)->ProcessWindowEvent(close);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
}

// The home-page link starts where the other values of the card start, as they do at the left.
TEST(AboutDialog, TheLinkIsAlignedWithTheOtherValues) {
    AboutDialog dlg(nullptr);
    dlg.Show();
    ASSERT_TRUE(guitest::PumpUntil([&] { return dlg.IsShownOnScreen(); }));
    wxWindow* link = nullptr;
    wxWindow* value = nullptr;  // the row above the link
    std::function<void(wxWindow*)> find = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (dynamic_cast<wxHyperlinkCtrlBase*>(child)) link = child;
            if (child->GetLabel() == U("绿色便携，单文件运行")) value = child;
            find(child);
        }
    };
    find(&dlg);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(value, nullptr);
    const wxImage drawn = guitest::CaptureClient(link);
    int ink = -1;  // the first column with anything but the card's surface on it
    for (int x = 0; x < drawn.GetWidth() && ink < 0; ++x)
        for (int y = 0; y < drawn.GetHeight(); ++y)
            if (!guitest::ColourNear(guitest::PixelAt(drawn, x, y), ThemeSurface, 40)) {
                ink = x;
                break;
            }
    ASSERT_GE(ink, 0) << "the link drew nothing";
    EXPECT_LE(std::abs(link->GetScreenPosition().x + ink - value->GetScreenPosition().x), dlg.FromDIP(4))
        << "the link's text starts at " << ink << " of " << drawn.GetWidth();
    dlg.Hide();
}

namespace {

// The labels of the windows of the given kind under root, in tree order.
template <typename Kind>
std::vector<wxString> LabelsOf(wxWindow* root) {
    std::vector<wxString> labels;
    if (auto* window = dynamic_cast<Kind*>(root)) labels.push_back(window->GetLabelText());
    for (wxWindow* child : root->GetChildren()) {
        const std::vector<wxString> more = LabelsOf<Kind>(child);
        labels.insert(labels.end(), more.begin(), more.end());
    }
    return labels;
}

bool Has(const std::vector<wxString>& labels, const char* label) {
    return std::find(labels.begin(), labels.end(), U(label)) != labels.end();
}

}  // namespace

// The autostart option, the about box's platform line and its description say what the system
// does: the Windows texts exactly on Windows, the desktop session's start and Linux elsewhere,
// where no text of the about box names Windows.
TEST_F(SettingsDialogTest, AutostartAndPlatformTextsNameTheSystem) {
    struct Case {
        const char* platformName;
        bool windowsLogon;
        const char* systemName;
        const char* autostart;
        const char* otherAutostart;
        const char* description;
        const char* logoKey;
        const char* hotkeyHint;
    };
    const Case cases[] = {
        {"Windows 10 / 11 x64", true, "Windows", "登录 Windows 后自动启动", "登录桌面后自动启动",
         "Windows 桌面启动器与效率工具：快速启动应用、文件和文件夹，内置记事本、自动化规则和数据备份。", "Win",
         "点击输入框后按下组合键；需要包含 Ctrl/Alt/Shift/Win。"},
        {"Linux x64", false, "Linux", "登录桌面后自动启动", "登录 Windows 后自动启动",
         "Linux 桌面启动器与效率工具：快速启动应用、文件和文件夹，内置记事本、自动化规则和数据备份。", "Super",
         "点击输入框后按下组合键；需要包含 Ctrl/Alt/Shift/Super。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformName);
        fake_platform::Names() = {c.platformName, c.windowsLogon, c.systemName};
        fake_platform::Names().logoKeyName = c.logoKey;
        auto dlg = Make(0);
        const std::vector<wxString> checks = LabelsOf<wxCheckBox>(dlg.get());
        EXPECT_TRUE(Has(checks, c.autostart));
        EXPECT_FALSE(Has(checks, c.otherAutostart));
        EXPECT_TRUE(Has(LabelsOf<wxStaticText>(dlg.get()), c.hotkeyHint));
        AboutDialog about(nullptr);
        const std::vector<wxString> aboutTexts = LabelsOf<wxStaticText>(&about);
        EXPECT_TRUE(Has(aboutTexts, c.platformName));
        EXPECT_EQ(AppDescriptionText(), U(c.description));
        if (!c.windowsLogon) {
            for (const wxString& text : aboutTexts) EXPECT_FALSE(text.Contains("Windows")) << text;
        }
    }
    fake_platform::Names() = {};
}

// A tab that is not selected shows its label in the text colour, so it does not read as disabled.
TEST(TabStripPaint, OtherTabsShowTheirLabelsInTheTextColour) {
    wxFrame frame(nullptr, wxID_ANY, "tabs", wxDefaultPosition, wxSize(400, 120));
    auto* strip = new TabStrip(&frame);
    frame.SetSizer(new wxBoxSizer(wxVERTICAL));
    frame.GetSizer()->Add(strip, 0, wxEXPAND);
    frame.Layout();
    frame.Show();
    strip->SetTabs({U("常规"), U("应用")});
    const wxImage shot = guitest::CaptureClient(strip);
    ASSERT_EQ(strip->GetTabRects().size(), 2u);
    // The darkest ink of a label: a thin face under wine has few pixels of full ink, but a label in
    // the muted grey has none darker than that grey.
    const auto darkest = [&](const wxRect& area) {
        int least = 3 * 255;
        for (int y = area.y; y < area.GetBottom(); ++y) {
            for (int x = area.x; x < area.GetRight(); ++x) {
                const wxColour c = guitest::PixelAt(shot, x, y);
                if (c.IsOk()) least = std::min(least, c.Red() + c.Green() + c.Blue());
            }
        }
        return least;
    };
    const int muted = ThemeTextMuted.Red() + ThemeTextMuted.Green() + ThemeTextMuted.Blue();
    EXPECT_LT(darkest(strip->GetTabRects()[1]), muted - 60);
}
