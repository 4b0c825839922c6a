// Launching from the main window (with the fake shell), relocating a missing target, and hotkey
// presses dispatched to their owners.
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "chooser_answers.h"
#include "core/error_log.h"
#include "core/launch.h"
#include "core/paths.h"
#include "main_frame_fixture.h"
#include "core/wx_text.h"

namespace {

// Records what a chooser was opened with. ExpectFolder fills in the message and sets shown, and
// leaves the directory and file name empty.
struct SeenChooser {
    wxString message;
    wxString directory;
    wxString fileName;
    bool shown = false;
};

// The folder chooser, answered with path. The base setter is called as well: the GTK chooser
// reports its path only once really shown.
class ExpectFolder : public wxExpectModalBase<wxDirDialog, ExpectFolder> {
public:
    // seen is not owned and has to outlive the expectation, which writes to it when the dialog is
    // invoked.
    explicit ExpectFolder(wxString path, SeenChooser* seen) : path_(std::move(path)), seen_(seen) {}

protected:
    // The method is const, but it can still write the record because seen_ points outside the
    // object. Returning wxID_OK makes the caller go on as if the user had accepted the folder.
    int OnInvoked(wxDirDialog* dlg) const override {
        *seen_ = {dlg->GetMessage(), wxString(), wxString(), true};
        dlg->SetPath(path_);
        dlg->wxDirDialogBase::SetPath(path_);
        return wxID_OK;
    }

private:
    wxString path_;
    SeenChooser* seen_;
};

// Gives an empty string when the log cannot be opened, so a search for an expected entry then
// fails with a readable message.
std::string ReadErrorLog() {
    wxString text;
    wxFFile file(ErrorLogPath(), "r");
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text.utf8_string();
}

}  // namespace

// A launch has to show up in four places: the shell request, the stored row, the cached entry and
// the list of frequent apps, which is empty until the first use.
TEST_F(MainFrameTest, LaunchRecordsTheUseAndSaysSo) {
    const std::string target = MakeFile("tom.exe");
    const int64_t id = AddApp("Tom & Jerry", target);
    MainFrame& f = Open();
    EXPECT_TRUE(f.AppsWorkspace().Catalog().FrequentApps(8).empty());
    f.AppsWorkspace().LaunchEntry(MainFrameProbe::Apps(f)[0]);

    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    EXPECT_EQ(fake_platform::ShellRequests()[0].verb, "open");
    EXPECT_EQ(fake_platform::ShellRequests()[0].file, target);
    const std::string where = " FROM apps WHERE id = " + std::to_string(id);
    EXPECT_EQ(db.Int("SELECT use_count" + where), 1);
    // Fetched again after the launch, so the count and time checked are those the window now
    // holds. The time must equal the stored text exactly.
    const AppEntry& cached = MainFrameProbe::Apps(f)[0];
    EXPECT_EQ(cached.use_count, 1);
    EXPECT_EQ(cached.last_used_at, db.Text("SELECT last_used_at" + where));
    // The ampersand in the name must reach the status line as it is, neither doubled nor dropped.
    EXPECT_EQ(MainFrameProbe::Status(f), wxString::Format(U("已启动：%s"), U("Tom & Jerry")));
    ASSERT_EQ(f.AppsWorkspace().Catalog().FrequentApps(8).size(), 1u);
    EXPECT_TRUE(f.IsShown());

    // An entry that is not stored is launched, and nothing is recorded.
    AppEntry loose;
    loose.name = "Loose";
    loose.target = target;
    f.AppsWorkspace().LaunchEntry(loose);
    EXPECT_EQ(fake_platform::ShellRequests().size(), 2u);
    // The loose entry shares its target with the stored app, so a count still at 1 shows that uses
    // are not recorded by target.
    EXPECT_EQ(db.Int("SELECT use_count" + where), 1);
    EXPECT_EQ(MainFrameProbe::Status(f), wxString::Format(U("已启动：%s"), U("Loose")));
}

TEST_F(MainFrameTest, RefusedLaunchIsLoggedAndShownAlone) {
    const int64_t id = AddApp("Tool", MakeFile("tool.exe"));
    MainFrame& f = Open();
    fake_platform::SetShellResult(5);
    // A copy, used both to get the expected error text and for the launch itself.
    const AppEntry entry = MainFrameProbe::Apps(f)[0];
    // The launch service's own text for the refusal.
    const wxString error = LaunchApp({entry.target, entry.arguments, entry.working_dir, entry.run_as_admin}).text;

    appdlg::SeenBox seen;
    wxTEST_DIALOG(f.AppsWorkspace().LaunchEntry(entry), appdlg::ExpectBox(wxID_OK, error, U("启动失败"), &seen));
    EXPECT_TRUE(seen.style & wxICON_ERROR);
    // A refused launch does not count as a use.
    EXPECT_EQ(db.Int("SELECT use_count FROM apps WHERE id = " + std::to_string(id)), 0);
    const std::string logged = (U("启动应用失败：") + "Tool" + U("：") + error).utf8_string();
    // Searched for rather than compared whole, as the log may hold more than this message.
    EXPECT_NE(ReadErrorLog().find(logged), std::string::npos) << ReadErrorLog();
}

TEST_F(MainFrameTest, MissingTargetIsRelocatedThenLaunched) {
    const wxString oldDir = programDir.Dir().File("old");
    // Only the new folder is created. The old one never exists, which is what makes the stored
    // target missing.
    const wxString newDir = programDir.Dir().File("new");
    ASSERT_TRUE(wxMkdir(newDir));
    const wxString newTarget = newDir + wxFILE_SEP_PATH + "tool.exe";
    wxFFile(newTarget, "w").Write("x");
    AppEntry entry;
    entry.name = "Tool";
    entry.target = (oldDir + wxFILE_SEP_PATH + "tool.exe").utf8_string();
    // The working directory is the target's own folder, so relocating the target is expected to
    // move it along.
    entry.working_dir = oldDir.utf8_string();
    const int64_t id = apps.Add(entry).Value();
    MainFrame& f = Open();
    // The check for missing targets answers some time after the load, so events are pumped until
    // the mark appears.
    ASSERT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::TargetMissing(f, id); }));

    // Cancelling the chooser changes nothing and says nothing.
    {
        // std::nullopt stands for a cancelled chooser.
        ChooserAnswers chosen({std::nullopt});
        f.AppsWorkspace().LaunchEntry(MainFrameProbe::Apps(f)[0]);
        EXPECT_EQ(chosen.Request().title, U("重新定位文件"));
        // The chooser is asked to start in the old folder with the old file name filled in, even
        // though that folder is gone.
        EXPECT_EQ(chosen.Request().folder, oldDir);
        EXPECT_EQ(chosen.Request().name, "tool.exe");
        EXPECT_EQ(chosen.Request().style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    }
    ASSERT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));  // a relaunch would have been queued
    EXPECT_EQ(db.Text("SELECT target FROM apps"), entry.target);
    EXPECT_TRUE(fake_platform::ShellRequests().empty());

    // The file chosen in another folder than the one the chooser opened in.
    {
        ChooserAnswers chosen({newTarget});
        f.AppsWorkspace().LaunchEntry(MainFrameProbe::Apps(f)[0]);
    }
    // The reload and the relaunch wait until the launching handler has returned.
    EXPECT_TRUE(fake_platform::ShellRequests().empty());
    // One launch leads to the path update, the reload and the relaunch. The shell request comes
    // last, so waiting for it lets the stored values be checked below.
    ASSERT_TRUE(guitest::PumpUntil([] { return !fake_platform::ShellRequests().empty(); }));
    EXPECT_EQ(db.Text("SELECT target FROM apps"), newTarget.utf8_string());
    EXPECT_EQ(db.Text("SELECT working_dir FROM apps"), newDir.utf8_string());
    EXPECT_EQ(fake_platform::ShellRequests()[0].file, newTarget.utf8_string());
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, id));
    // The cancelled attempt added no use; only the relaunch did.
    EXPECT_EQ(MainFrameProbe::Apps(f)[0].use_count, 1);
}

// Two targets are gone, but at different times: one before the window loads, the other after the
// check of that load, so that only the launch can discover it.
TEST_F(MainFrameTest, ALaunchThatFindsTheTargetGoneMarksTheTileAtOnce) {
    const int64_t gone = AddApp("Gone", "/nowhere/gone.exe");
    const std::string target = MakeFile("tool.exe");
    const int64_t tool = AddApp("Tool", target);
    MainFrame& f = Open();
    // The check of the load has answered once the absent target is marked.
    ASSERT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::TargetMissing(f, gone); }));
    ASSERT_FALSE(MainFrameProbe::TargetMissing(f, tool));
    // Removed only now, after the check has passed it as present.
    ASSERT_TRUE(wxRemoveFile(U(target)));
    // Noted before the launch, so that a reload caused by it would show as a different number.
    const uint64_t load = MainFrameProbe::Catalog(f).LoadNumber();

    const std::vector<AppEntry> shown = MainFrameProbe::ShownTiles(f);
    // The tooltip is asked for by tile position, so the tile is looked up by id instead of relying
    // on the order of the apps. shown is a copy, which keeps the iterator valid during the launch.
    const auto at = std::find_if(shown.begin(), shown.end(), [&](const AppEntry& e) { return e.id == tool; });
    ASSERT_NE(at, shown.end());
    const int index = static_cast<int>(at - shown.begin());
    {
        ChooserAnswers cancelled({std::nullopt});
        f.AppsWorkspace().LaunchEntry(*at);
        EXPECT_EQ(cancelled.Request().title, U("重新定位文件"));
    }
    // Checked before any events are pumped: the mark is set within the launch itself, even though
    // the chooser was cancelled.
    EXPECT_TRUE(MainFrameProbe::TargetMissing(f, tool));
    EXPECT_TRUE(MainFrameProbe::ShownPage(f)->TileTooltipText(index).EndsWith(U("\n⚠ 目标文件不存在，点击可重新定位")))
        << MainFrameProbe::ShownPage(f)->TileTooltipText(index);
    // Gives a queued reload the chance to run before the load number is compared.
    ASSERT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));
    EXPECT_EQ(MainFrameProbe::Catalog(f).LoadNumber(), load) << "marked without a reload";
    EXPECT_TRUE(MainFrameProbe::TargetMissing(f, tool));
}

TEST_F(MainFrameTest, MissingFolderIsRelocatedWithTheFolderChooser) {
    const wxString newDir = programDir.Dir().File("Tools");
    ASSERT_TRUE(wxMkdir(newDir));
    const wxString gone = programDir.Dir().File("Gone");
    // The trailing slash marks the target as a folder; no folder exists there to tell it by.
    AddApp("Folder", (gone + "/").utf8_string());
    MainFrame& f = Open();
    SeenChooser seen;
    // LaunchEntry must open the folder chooser here; another kind of dialog, or none, fails the
    // test.
    wxTEST_DIALOG(f.AppsWorkspace().LaunchEntry(MainFrameProbe::Apps(f)[0]), ExpectFolder(newDir, &seen));
    EXPECT_EQ(seen.message, U("重新定位文件夹"));
    ASSERT_TRUE(guitest::PumpUntil([] { return !fake_platform::ShellRequests().empty(); }));
    // A relocated folder keeps its trailing separator, so it stays a folder target.
    EXPECT_EQ(db.Text("SELECT target FROM apps"), (newDir + wxFILE_SEP_PATH).utf8_string());
}

// Two apps may not share a target, so choosing one that is already listed must leave the entry as
// it was and launch nothing.
TEST_F(MainFrameTest, RelocatingOntoATakenTargetIsRefused) {
    const std::string taken = MakeFile("taken.exe");
    AddApp("Present", taken);
    AddApp("Missing", "/nowhere/missing.exe");
    MainFrame& f = Open();
    const AppEntry missing = MainFrameProbe::Apps(f)[1];
    // Guards the index above, which relies on the apps coming in the order they were added.
    ASSERT_EQ(missing.name, "Missing");
    ChooserAnswers chosen({U(taken)});
    appdlg::SeenBox box;
    wxTEST_DIALOG(f.AppsWorkspace().LaunchEntry(missing), appdlg::ExpectBox(wxID_OK, wxString(), U("错误"), &box));
    // Only the start is fixed, since the reason for the refusal follows it. The log has to hold
    // the whole message.
    EXPECT_TRUE(box.message.StartsWith(U("更新应用路径失败：\n"))) << box.message;
    EXPECT_TRUE(box.style & wxICON_ERROR);
    EXPECT_NE(ReadErrorLog().find(box.message.utf8_string()), std::string::npos);
    ASSERT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));  // a launch would have been queued
    EXPECT_TRUE(fake_platform::ShellRequests().empty());
    EXPECT_EQ(db.Text("SELECT target FROM apps WHERE name = 'Missing'"), "/nowhere/missing.exe");
}

TEST_F(MainFrameTest, HotkeyPressesReachTheirOwners) {
    const std::string target = MakeFile("editor.exe");
    const int64_t id = AddApp("Editor", target, 1, Hotkey{3, 'E'});
    MainFrame& f = Open(true);
    // Opened hidden, so that the first hotkey has something to show.
    ASSERT_FALSE(f.IsShown());

    EXPECT_TRUE(fake_platform::PressGlobalHotkey(1));
    EXPECT_TRUE(f.IsShown());
    EXPECT_TRUE(fake_platform::PressGlobalHotkey(2));
    EXPECT_EQ(MainFrameProbe::Page(f), MainFrame::Notes);
    // An app's hotkey is registered under its id plus 1000, apart from the window's own 1 and 2.
    // For an app with id 7 that would be 1007.
    EXPECT_TRUE(fake_platform::PressGlobalHotkey(static_cast<int>(id) + 1000));
    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    EXPECT_EQ(fake_platform::ShellRequests()[0].file, target);
    // Handed straight to the dispatcher instead of being pressed through the fake platform. The
    // request count must stay at the one launch made above.
    f.Hotkeys().DispatchHotkey(4242);  // an id nobody holds: nothing
    EXPECT_EQ(fake_platform::ShellRequests().size(), 1u);
}
