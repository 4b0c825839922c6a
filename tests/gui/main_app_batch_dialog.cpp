// The batch dialog over a real apps store: ticking, moving, deleting and a store that cannot be read.
#include <optional>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "appdlg_modal.h"
#include "checklist_keys.h"
#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "store_fixture.h"
#include "ui/main/app_batch_dialog.h"

using appdlg::Child;
using appdlg::Click;
using appdlg::ExpectBox;

namespace {

// Fills a fresh store with four uncategorised apps, Alpha pinned and Beta run as administrator,
// and one category besides the built-in one. A test calls Open first, which builds the dialog and
// points the members at its controls, then acts through Tick and Click and compares the dialog's
// labels with the store. Rows and ids follow the order of adding, so row 1 and ids[1] are both
// Beta.
class AppDlgBatchDialog : public ::testing::Test {
protected:
    AppDlgBatchDialog() {
        tools = categories.Add("工具").Value();
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) {
            AppEntry e;
            e.name = name;
            e.target = std::string("/apps/") + name;
            e.pinned = std::string(name) == "Alpha";
            e.run_as_admin = std::string(name) == "Beta";
            ids.push_back(apps.Add(e).Value());
        }
    }

    // apps: the caller's copy of the list, by default what the store holds now.
    std::unique_ptr<AppBatchDialog> Open(std::optional<std::vector<AppEntry>> copy = std::nullopt) {
        auto dlg = std::make_unique<AppBatchDialog>(nullptr, apps, categories.List().Value(),
                                                    copy ? *copy : apps.List().Value());
        // The dialog owns these controls. The pointers are good only while the returned dialog
        // lives, and are null before the first Open.
        list = Child<wxCheckListBox>(dlg.get(), "listBox");
        choice = Child<wxChoice>(dlg.get(), "choice");
        count = Child<wxStaticText>(dlg.get(), "countLabel");
        move = dlg->FindWindow("moveButton");
        remove = dlg->FindWindow("deleteButton");
        return dlg;
    }

    // Ticks a row the way the user does: the box changes, then the list reports it.
    void Tick(unsigned row) {
        // Check changes the box without sending an event, so the event is built by hand; without
        // it the dialog would not update its count or buttons.
        list->Check(row);
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list->GetId());
        toggled.SetInt(static_cast<int>(row));
        toggled.SetEventObject(list);
        list->ProcessWindowEvent(toggled);
    }

    // Reads the store anew, so it shows what was really saved and not what the dialog lists.
    size_t StoredApps() { return apps.List().Value().size(); }

    // Declared before the repositories, which are built from it: members are initialised in the
    // order of their declaration.
    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    int64_t tools = 0;
    std::vector<int64_t> ids;
    wxCheckListBox* list = nullptr;
    wxChoice* choice = nullptr;
    wxStaticText* count = nullptr;
    wxWindow* move = nullptr;
    wxWindow* remove = nullptr;
};

}  // namespace

TEST_F(AppDlgBatchDialog, ListsEveryAppAndEnablesTheBatchOnlyWhileSomethingIsTicked) {
    auto dlg = Open();
    ASSERT_EQ(list->GetCount(), 4u);
    // A row is made of a star if pinned, the name, the category in brackets, a mark if run as
    // administrator, and the target.
    EXPECT_EQ(list->GetString(0), U("★ Alpha  [未分类]  ·  /apps/Alpha"));
    EXPECT_EQ(list->GetString(1), U("Beta  [未分类]  管理员  ·  /apps/Beta"));
    EXPECT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(count->GetLabel(), U("共 4 个应用，已勾选 0 个。"));
    EXPECT_FALSE(move->IsEnabled());
    EXPECT_FALSE(remove->IsEnabled());

    Tick(2);
    EXPECT_EQ(count->GetLabel(), U("共 4 个应用，已勾选 1 个。"));
    EXPECT_TRUE(move->IsEnabled());
    EXPECT_TRUE(remove->IsEnabled());

    Click(dlg->FindWindow("selectNoneButton"));
    EXPECT_FALSE(list->IsChecked(2));
    EXPECT_FALSE(move->IsEnabled());
    // Ticking is no change; only what was written to the store counts.
    EXPECT_FALSE(dlg->HasChanges());
}

TEST_F(AppDlgBatchDialog, DeleteAsksFirstAndKeepsTheTicksOnNo) {
    auto dlg = Open();
    // Alpha, Beta and Delta. The gap at row 2 shows that the ticked rows are taken and not simply
    // the first three.
    for (unsigned row : {0u, 1u, 3u}) Tick(row);
    appdlg::SeenBox seen;
    wxTEST_DIALOG(Click(remove), ExpectBox(wxID_NO, U("确定删除选中的 3 个应用吗？"), U("批量删除"), &seen));
    // No is the preselected button, so a hasty Enter deletes nothing.
    EXPECT_TRUE(seen.style & wxNO_DEFAULT);
    EXPECT_EQ(StoredApps(), 4u);
    EXPECT_TRUE(list->IsChecked(0) && list->IsChecked(1) && list->IsChecked(3));
    EXPECT_FALSE(dlg->HasChanges());

    {
        // Nothing goes when the command's one commit fails, and a box says so.
        CommitCounter refusing(db.Db(), true);
        // Two boxes in this order: the question, answered with Yes, then the error. Its text is
        // kept in seen and compared below by its beginning, as the store's reason follows.
        wxTEST_DIALOG(Click(remove), ExpectBox(wxID_YES), ExpectBox(wxID_OK, wxString(), U("错误"), &seen));
        // Three deletions share one commit, so they go together or not at all.
        EXPECT_EQ(refusing.Commits(), 1);
    }
    EXPECT_TRUE(seen.message.StartsWith(U("批量操作失败，应用没有改动：\n"))) << seen.message;
    EXPECT_EQ(StoredApps(), 4u);
    EXPECT_EQ(count->GetLabel(), U("已删除 0 个应用。"));
    EXPECT_FALSE(dlg->HasChanges());

    // Whether the ticks outlive a failed deletion is left open here; just the missing ones are set
    // again.
    for (unsigned row : {0u, 1u, 3u}) {
        if (!list->IsChecked(row)) Tick(row);
    }
    CommitCounter commits(db.Db());
    wxTEST_DIALOG(Click(remove), ExpectBox(wxID_YES));
    EXPECT_EQ(commits.Commits(), 1);
    EXPECT_EQ(StoredApps(), 1u);
    ASSERT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetString(0), U("Gamma  [未分类]  ·  /apps/Gamma"));
    EXPECT_EQ(count->GetLabel(), U("已删除 3 个应用。"));
    EXPECT_TRUE(dlg->HasChanges());
}

TEST_F(AppDlgBatchDialog, MoveCountsOnlyWhatTheStoreMovedAndKeepsTheTicks) {
    auto dlg = Open();
    Click(dlg->FindWindow("selectAllButton"));
    // The dialog still lists four ticked apps while the store holds three. The count of 3 below
    // must therefore come from what the store moved, not from the ticks. Done before the commit
    // counter starts, so it is not counted.
    ASSERT_TRUE(apps.Remove(ids[1]).Ok());  // gone meanwhile
    choice->SetSelection(1);
    {
        CommitCounter commits(db.Db());
        Click(move);
        EXPECT_EQ(commits.Commits(), 1);
    }
    EXPECT_EQ(count->GetLabel(), U("已移动 3 个应用。"));
    ASSERT_EQ(list->GetCount(), 3u);
    for (unsigned row = 0; row < 3; ++row) {
        EXPECT_TRUE(list->IsChecked(row));
        EXPECT_TRUE(list->GetString(row).Contains(U("[工具]")));
    }
    EXPECT_TRUE(dlg->HasChanges());

    // Into the category they are in already: appended again, counted, a change.
    Tick(0);
    // The row was ticked already, but reporting it brings the label back to the count of ticks.
    // The message after the second move is thus a new one, not a leftover of the first.
    EXPECT_EQ(count->GetLabel(), U("共 3 个应用，已勾选 3 个。"));
    Click(move);
    EXPECT_EQ(count->GetLabel(), U("已移动 3 个应用。"));
}

TEST_F(AppDlgBatchDialog, StoreThatCannotBeReadLeavesNothingToActOn) {
    // Read while the table still exists; the default argument of Open would read the store after
    // the table is gone.
    const std::vector<AppEntry> copy = apps.List().Value();
    db.Exec("DROP TABLE apps;");
    std::unique_ptr<AppBatchDialog> dlg;
    appdlg::SeenBox seen;
    wxTEST_DIALOG(dlg = Open(copy), ExpectBox(wxID_OK, wxString(), U("错误"), &seen));
    EXPECT_TRUE(seen.message.StartsWith(U("读取应用列表失败：\n")));
    EXPECT_GT(seen.message.length(), U("读取应用列表失败：\n").length()) << "the store's reason follows";
    EXPECT_TRUE(seen.style & wxICON_ERROR);
    // The caller's copy has four apps, yet none is listed: a copy the store can't confirm is not
    // offered for moving or deleting.
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(count->GetLabel(), "");
    EXPECT_FALSE(move->IsEnabled());
    EXPECT_FALSE(remove->IsEnabled());
    Click(dlg->FindWindow("selectAllButton"));
    EXPECT_EQ(count->GetLabel(), U("共 0 个应用，已勾选 0 个。"));
    EXPECT_FALSE(dlg->HasChanges());
}

TEST_F(AppDlgBatchDialog, CloseEndsTheDialog) {
    auto dlg = Open();
    // The click runs inside the modal loop, since the result code exists only for a dialog that is
    // shown modally.
    const int rc = appdlg::RunModal(*dlg, [&] { Click(dlg->FindWindow("closeButton")); });
    EXPECT_EQ(rc, wxID_CLOSE);
}

TEST_F(AppDlgBatchDialog, SpaceTicksTheFocusedRow) {
    auto dlg = Open();
    // The label is read through a callback because its text changes while the helper runs.
    guitest::ExpectSpaceTicksTheFocusedRow(*dlg, *list, [&] { return count->GetLabel(); });
}
