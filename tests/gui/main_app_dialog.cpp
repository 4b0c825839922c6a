// The add/edit dialog of one app, driven through its fields and buttons inside its modal loop.
#include <optional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "appdlg_modal.h"
#include "chooser_answers.h"
#include "core/hotkey.h"
#include "temp_dir.h"
#include "core/wx_text.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/main/app_dialog.h"

using appdlg::Child;
using appdlg::Click;
using appdlg::ExpectBox;
using appdlg::ExpectDir;
using appdlg::RunModal;

namespace {

const wxString kSep = wxFileName::GetPathSeparator();

// The ids 1 and 5 differ from the positions 0 and 1, so a test notices when one is taken for the
// other.
std::vector<Category> TwoCategories() { return {{1, "未分类", 1}, {5, "工具", 2}}; }

// A folder with the file "tool.exe" and the folder "Tools" in it.
struct Fixture {
    // The temporary wxFile closes at the end of its statement, so the file is complete before a
    // dialog looks for it. The folder object is a member and exists before this body runs.
    Fixture() {
        wxFile(dir.File("tool.exe"), wxFile::write).Write("x");
        wxFileName::Mkdir(dir.File("Tools"), wxS_DIR_DEFAULT);
    }
    wxString Tool() const { return dir.File("tool.exe"); }
    wxString Tools() const { return dir.File("Tools"); }
    TempDir dir;
};

// Finds the dialog's controls by their names, once, at construction. The dialog keeps owning them,
// so a Fields must not be used after its dialog is gone.
struct Fields {
    explicit Fields(wxWindow* dlg)
        : target(Child<wxTextCtrl>(dlg, "targetText")),
          name(Child<wxTextCtrl>(dlg, "nameText")),
          category(Child<wxChoice>(dlg, "categoryChoice")),
          arguments(Child<wxTextCtrl>(dlg, "argumentsText")),
          workingDir(Child<wxTextCtrl>(dlg, "workingDirText")),
          hotkey(Child<HotkeyCtrl>(dlg, "hotkeyField")),
          admin(Child<wxCheckBox>(dlg, "runAsAdminCheck")),
          pinned(Child<wxCheckBox>(dlg, "pinnedCheck")) {}
    wxTextCtrl* target;
    wxTextCtrl* name;
    wxChoice* category;
    wxTextCtrl* arguments;
    wxTextCtrl* workingDir;
    HotkeyCtrl* hotkey;
    wxCheckBox* admin;
    wxCheckBox* pinned;
};

void PressOk(wxDialog& dlg) { Click(dlg.FindWindow(wxID_OK)); }

}  // namespace

TEST(AppDlgAppDialog, OpensEmptyForAddingWithTheDefaultCategory) {
    const struct {
        int64_t defaultCategory;
        // The expected position in the list, not an id: category 5 is at 1, category 1 at 0, and
        // the unknown 42 falls back to the first entry.
        int selection;
    } cases[] = {{5, 1}, {1, 0}, {42, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultCategory);
        AppDialog dlg(nullptr, nullptr, TwoCategories(), c.defaultCategory, nullptr);
        const Fields f(&dlg);
        EXPECT_EQ(dlg.GetTitle(), U("添加应用"));
        EXPECT_EQ(f.category->GetSelection(), c.selection);
        for (wxTextCtrl* t : {f.target, f.name, f.arguments, f.workingDir}) EXPECT_EQ(t->GetValue(), "");
        EXPECT_EQ(f.hotkey->GetValue(), U("点击后按下组合键"));
        EXPECT_FALSE(f.admin->GetValue());
        EXPECT_FALSE(f.pinned->GetValue());
    }
    // With no categories there is no first entry to fall back to, so nothing is selected.
    AppDialog none(nullptr, nullptr, {}, 1, nullptr);
    EXPECT_EQ(Fields(&none).category->GetSelection(), wxNOT_FOUND);
}

TEST(AppDlgAppDialog, NameAndWorkingDirectoryFollowTheTargetUntilTheUserChangesThem) {
    Fixture fx;
    AppDialog dlg(nullptr, nullptr, TwoCategories(), 1, nullptr);
    const Fields f(&dlg);

    // SetValue sends a text event as typing does, and that event makes the other fields follow;
    // ChangeValue would leave them alone. The file doesn't exist, so the name is taken from the
    // text of the path alone.
    f.target->SetValue(fx.dir.File("a"));
    EXPECT_EQ(f.name->GetValue(), "a");
    f.target->SetValue(fx.dir.File("ab.exe"));
    EXPECT_EQ(f.name->GetValue(), "ab");
    EXPECT_EQ(f.workingDir->GetValue(), fx.dir.Path());

    // From here the name is the user's and a new target must not replace it.
    f.name->SetValue(U("我的工具"));
    f.target->SetValue(fx.Tools() + kSep);  // a folder: its own name and its parent
    EXPECT_EQ(f.name->GetValue(), U("我的工具"));
    EXPECT_EQ(f.workingDir->GetValue(), fx.dir.Path());

    // An emptied name counts as not chosen, so it follows the target again. Quotes and outer
    // blanks are ignored when the name is taken from the path.
    f.name->SetValue("");
    f.target->SetValue("  \"" + fx.Tool() + "\"  ");
    EXPECT_EQ(f.name->GetValue(), "tool");
}

TEST(AppDlgAppDialog, AWebAddressGivesNoNameOrWorkingDirectory) {
    Fixture fx;
    AppDialog dlg(nullptr, nullptr, TwoCategories(), 1, nullptr);
    const Fields f(&dlg);
    const wxString address = "https://example.com/tool.exe";
    // Typed letter by letter, because the first few letters still look like a file name and fill
    // in a name. Once the text is recognised as an address, that name has to be taken out again.
    for (size_t typed = 1; typed <= address.length(); ++typed) f.target->SetValue(address.Left(typed));
    EXPECT_EQ(f.name->GetValue(), "") << "what the first letters filled in goes again";
    EXPECT_EQ(f.workingDir->GetValue(), "");

    f.target->SetValue(fx.Tool());  // a path again: both follow it
    EXPECT_EQ(f.name->GetValue(), "tool");
    EXPECT_EQ(f.workingDir->GetValue(), fx.dir.Path());
    f.name->SetValue(U("我的网站"));
    // An address without slashes is recognised too. The name stays because the user typed it,
    // while the working directory, which was filled in from the path, is emptied.
    f.target->SetValue("mailto:someone@example.com");
    EXPECT_EQ(f.name->GetValue(), U("我的网站")) << "the user's own name stays";
    EXPECT_EQ(f.workingDir->GetValue(), "");
}

TEST(AppDlgAppDialog, OkRefusesIncompleteInputAndKeepsTheDialogOpen) {
    Fixture fx;
    struct Case {
        const char* what;
        wxString target, name, workingDir;
        Hotkey hotkey;
        // Empty means the save is accepted. Only the last case has a text here; the others are
        // stopped by the input checks before the save check is asked.
        const char* refusal;  // what the save check answers
        wxString message, caption;
    };
    const wxString add = U("添加应用");
    const wxString linkRefused = U("应用的目标须是文件、程序或文件夹，不能是网址。");
    const Case cases[] = {
        {"no target", "", "n", "", {}, "", U("请选择目标文件或文件夹。"), add},
        {"missing target", fx.dir.File("gone.exe"), "n", "", {}, "", U("目标文件或文件夹不存在，请重新选择。"), add},
        {"web address", " \"https://example.com\" ", "n", "", {}, "", linkRefused, add},
        {"blank name", fx.Tool(), " \t ", "", {}, "", U("请输入显示名称。"), add},
        {"missing folder", fx.Tool(), "n", fx.dir.File("nowhere"), {}, "", U("工作目录不存在。"), add},
        {"bad hotkey", fx.Tool(), "n", "", {0, 'A'}, "", ValidateHotkey({0, 'A'}), U("快捷键无效")},
        {"refused save", fx.Tool(), "n", "", {}, "该应用已经添加过了。", U("该应用已经添加过了。"), U("无法保存")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Editing starts from an entry with a name of its own, so that the end of the test can see
        // whether a refused OK changed it.
        AppEntry edited;
        edited.id = 7;
        edited.name = "old";
        int checks = 0;
        // Edit mode: the captions of the input checks stay those of adding.
        AppDialog dlg(nullptr, &edited, TwoCategories(), 1, [&](const AppEntry&) {
            ++checks;
            return U(c.refusal);
        });
        const Fields f(&dlg);
        EXPECT_EQ(dlg.GetTitle(), U("编辑应用"));
        RunModal(dlg, [&] {
            // ChangeValue sends no event, so the dialog doesn't fill the name or working directory
            // from the target. With SetValue the case of the missing target, for one, could get a
            // working directory that the table leaves empty.
            f.target->ChangeValue(c.target);
            f.name->ChangeValue(c.name);
            f.workingDir->ChangeValue(c.workingDir);
            // Written directly, because SetHotkey would turn a plain A into no hotkey and the
            // dialog's own check would have nothing to refuse.
            f.hotkey->hotkey = c.hotkey;
            wxTEST_DIALOG(PressOk(dlg), ExpectBox(wxID_OK, c.message, c.caption));
            EXPECT_TRUE(dlg.IsModal());
            EXPECT_EQ(f.name->GetValue(), c.name) << "the user's input stays";
        });
        // Looks at the first character of the text: 1 call for the refused save, 0 where an input
        // check stopped earlier.
        EXPECT_EQ(checks, *c.refusal ? 1 : 0);
        // The entry takes over the fields only when OK succeeds, so a refusal leaves the old name
        // in it.
        EXPECT_EQ(dlg.GetEntry().name, "old");
    }
}

TEST(AppDlgAppDialog, OkCollectsTheEnteredApp) {
    Fixture fx;
    // Stays empty unless the save check is called, and keeps the entry as the check saw it.
    std::optional<AppEntry> checked;
    AppDialog dlg(nullptr, nullptr, TwoCategories(), 1, [&](const AppEntry& e) {
        checked = e;
        return wxString();
    });
    const Fields f(&dlg);
    const int rc = RunModal(dlg, [&] {
        // The target comes first, since setting it fills in the name and working directory, which
        // the next lines then overwrite.
        f.target->SetValue("  \"" + fx.Tool() + "\" ");
        f.name->SetValue(U("  工具 "));
        f.arguments->SetValue("  --x \"a b\"  ");
        // Both trailing separators are expected to be gone from the stored directory.
        f.workingDir->SetValue(fx.Tools() + kSep + kSep);
        f.hotkey->SetHotkey({3, 'K'});
        f.category->SetSelection(1);
        f.admin->SetValue(true);
        f.pinned->SetValue(true);
        PressOk(dlg);
    });
    ASSERT_EQ(rc, wxID_OK);
    const AppEntry& e = dlg.GetEntry();
    EXPECT_EQ(e.target, fx.Tool().utf8_string());
    EXPECT_EQ(e.name, "工具");
    // Arguments are kept to the letter, outer blanks included; the target and name are trimmed.
    EXPECT_EQ(e.arguments, "  --x \"a b\"  ");
    EXPECT_EQ(e.working_dir, fx.Tools().utf8_string());
    EXPECT_EQ(e.hotkey, (Hotkey{3, 'K'}));
    // The selected position 1 is turned into the id of that category, 5.
    EXPECT_EQ(e.category_id, 5);
    EXPECT_EQ(e.category_name, "工具");
    EXPECT_TRUE(e.run_as_admin);
    EXPECT_TRUE(e.pinned);
    ASSERT_TRUE(checked.has_value());
    // The save check gets the target already without its quotes and blanks, the same text that is
    // stored.
    EXPECT_EQ(checked->target, e.target);
}

TEST(AppDlgAppDialog, PickedFolderIsStoredWithItsSeparatorAndNamesTheApp) {
    Fixture fx;
    AppDialog dlg(nullptr, nullptr, {}, 1, nullptr);
    const Fields f(&dlg);
    wxString startSeen;
    const int rc = RunModal(dlg, [&] {
        // Set without an event, so the name and working directory checked below can come only from
        // the picked folder.
        f.target->ChangeValue(fx.Tool());
        wxTEST_DIALOG(Click(dlg.FindWindow("chooseFolderButton")), ExpectDir(fx.Tools(), wxID_OK, &startSeen));
        EXPECT_EQ(f.name->GetValue(), "Tools");
        EXPECT_EQ(f.workingDir->GetValue(), fx.dir.Path());
        PressOk(dlg);
    });
    ASSERT_EQ(rc, wxID_OK);
#ifdef __WXMSW__
    // GTK's folder chooser does not tell its start folder before it is shown.
    EXPECT_EQ(startSeen, fx.dir.Path()) << "the picker starts in the typed file's folder";
#endif
    // A picked folder keeps a separator at its end as the target, while the working directory, its
    // parent, is stored without one.
    EXPECT_EQ(dlg.GetEntry().target, (fx.Tools() + kSep).utf8_string());
    EXPECT_EQ(dlg.GetEntry().working_dir, fx.dir.PathUtf8());
    // With nothing to select, the default id given to the constructor is stored.
    EXPECT_EQ(dlg.GetEntry().category_id, 1) << "no category list";
}

TEST(AppDlgAppDialog, PickedFileFillsTheTargetAndAPickedWorkingDirectoryStaysPut) {
    Fixture fx;
    AppDialog dlg(nullptr, nullptr, TwoCategories(), 1, nullptr);
    const Fields f(&dlg);
    RunModal(dlg, [&] {
        // Picked before the target, which makes it the user's choice: the file chosen next would
        // otherwise set the directory to its own folder.
        wxTEST_DIALOG(Click(dlg.FindWindow("chooseWorkingDirButton")), ExpectDir(fx.Tools()));
        {
            ChooserAnswers chosen({fx.Tool()});
            Click(dlg.FindWindow("chooseFileButton"));
            // Its "all files" filter really matches every file.
            EXPECT_EQ(chosen.Request().wildcard.AfterLast('|'), wxALL_FILES_PATTERN);
            EXPECT_EQ(chosen.Request().title, U("选择要添加的文件"));
        }
        EXPECT_EQ(f.target->GetValue(), fx.Tool());
        EXPECT_EQ(f.name->GetValue(), "tool");
        EXPECT_EQ(f.workingDir->GetValue(), fx.Tools());
    });
}

TEST(AppDlgAppDialog, EditingKeepsWhatTheDialogDoesNotShow) {
    Fixture fx;
    // The id, sort order, use count and time of last use have no field in the dialog, so they must
    // come through from this entry.
    AppEntry stored;
    stored.id = 12;
    stored.name = "Tool";
    stored.target = fx.Tool().utf8_string();
    stored.hotkey = {2, 'T'};
    stored.sort_order = 4;
    stored.use_count = 9;
    stored.last_used_at = "2024-01-02 03:04:05";
    stored.category_id = 99;  // a category no longer listed
    AppDialog dlg(nullptr, &stored, TwoCategories(), 5, nullptr);
    const Fields f(&dlg);
    // Category 99 is not in the list, so the first entry is selected. The default category 5, at
    // position 1, is not used when editing.
    EXPECT_EQ(f.category->GetSelection(), 0);
    EXPECT_EQ(f.workingDir->GetValue(), fx.dir.Path()) << "an empty working directory is filled at once";
    EXPECT_EQ(f.hotkey->GetValue(), HotkeyToText({2, 'T'}));

    const int rc = RunModal(dlg, [&] {
        Click(dlg.FindWindow("clearHotkeyButton"));
        EXPECT_EQ(f.hotkey->GetValue(), U("点击后按下组合键"));
        PressOk(dlg);
    });
    ASSERT_EQ(rc, wxID_OK);
    const AppEntry& e = dlg.GetEntry();
    EXPECT_EQ(e.id, 12);
    EXPECT_EQ(e.sort_order, 4);
    EXPECT_EQ(e.use_count, 9);
    EXPECT_EQ(e.last_used_at, "2024-01-02 03:04:05");
    EXPECT_EQ(e.hotkey, Hotkey{});
    // Saving stores the category that was shown: the unlisted 99 gives way to 1, although the user
    // did not touch the choice.
    EXPECT_EQ(e.category_id, 1);
    EXPECT_EQ(e.working_dir, fx.dir.PathUtf8());
}

TEST(AppDlgAppDialog, CancelEndsWithoutTheSaveCheck) {
    Fixture fx;
    int checks = 0;
    AppDialog dlg(nullptr, nullptr, TwoCategories(), 1, [&](const AppEntry&) {
        ++checks;
        return wxString();
    });
    const int rc = RunModal(dlg, [&] {
        Fields(&dlg).target->SetValue(fx.Tool());
        Click(dlg.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(rc, wxID_CANCEL);
    EXPECT_EQ(checks, 0);
    // The typed target is dropped on Cancel; the entry stays as it was when the dialog opened.
    EXPECT_EQ(dlg.GetEntry().target, "");
}
