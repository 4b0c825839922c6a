// The main window under a window manager (openbox with a notification area, or wine's desktop):
// after each kind of dialog the program opens, closed with the keyboard, the window is active
// again with the focus where it was, so the next key press works without a click.
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/srchctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "core/wx_text.h"
#include "gui_test.h"
#include "platform/foreground.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/main/apps_editor.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame.h"

// The editing steps the tile menu runs (this binary's own probe, a friend of the editor).
struct AppsPanelProbe {
    static void EditApp(AppsEditor& editor, const AppEntry& e) { editor.EditApp(e); }
    static void DeleteApp(AppsEditor& editor, const AppEntry& e) { editor.DeleteApp(e); }
};

namespace {

class ManagedMainWindow : public ::testing::Test {
protected:
    void TearDown() override {
        frame.reset();
        wxTheApp->ProcessIdle();
    }

    MainFrame& Open() {
        frame = std::make_unique<MainFrame>(apps, categories, notes, automations, settings, db.Db(), false);
        return *frame;
    }

    // Makes window the active one with the focus on control, as a user's click would.
    static bool Activate(wxTopLevelWindow& window, wxWindow& control) {
        return guitest::RepeatInputUntil(
            [&] {
                platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(window.GetHandle()));
                control.SetFocus();
            },
            [&] { return window.IsActive() && wxWindow::FindFocus() == &control; });
    }

    // Runs open (which shows a dialog and returns once it has closed) and presses Esc on the
    // keyboard until it has returned.
    static bool CloseWithEscape(wxWindow& from, const std::function<void()>& open) {
        bool closed = false;
        wxTimer press;
        press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!closed) wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        from.CallAfter([&] {
            press.Start(400);  // the presses before the dialog is up go to the window: they change nothing
            open();
            press.Stop();
            closed = true;
        });
        return guitest::PumpUntil([&] { return closed; }, 60000);
    }

    // Types letter on the keyboard until it shows in field.
    static bool TypeInto(wxSearchCtrl& field, char letter) {
        return guitest::RepeatInputUntil([letter] { wxUIActionSimulator().Char(letter); },
                                         [&] { return field.GetValue().Contains(wxString(letter)); }, 3000, 20000);
    }

    ScopedAppDirectory programDir;
    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    NoteRepository notes{db.Db()};
    AutomationRepository automations{db.Db()};
    SettingsRepository settings{db.Db()};
    std::unique_ptr<MainFrame> frame;
};

}  // namespace

TEST_F(ManagedMainWindow, AfterEveryKindOfDialogTheKeysReachTheWindowAgain) {
    const wxString target = programDir.Dir().File("tool.exe");
    wxFFile(target, "w").Write("x");
    AddTestApp(apps, "tool", target.utf8_string());
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
#ifndef __WINDOWS__
    // Kept off the taskbar, the window is one the window manager's own focus fallback skips.
    ASSERT_TRUE(f.HasFlag(wxFRAME_NO_TASKBAR)) << "no notification area";
#endif
    auto* search = dynamic_cast<wxSearchCtrl*>(f.FindWindow("searchCtrl"));
    ASSERT_NE(search, nullptr);
    AppsEditor& editor = f.AppsWorkspace().Editor();
    const AppEntry entry = apps.List().Value().at(0);

    const struct {
        const char* name;
        std::function<void()> open;
    } dialogs[] = {
        {"app dialog", [&] { AppsPanelProbe::EditApp(editor, entry); }},
        {"question box", [&] { AppsPanelProbe::DeleteApp(editor, entry); }},
        {"settings dialog", [&] { f.ShowSettings(); }},
        {"category-name prompt", [&] { editor.AddCategory(); }},
    };
    char letter = 'a';
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        search->ChangeValue(wxString());
        ASSERT_TRUE(Activate(f, *search));
        ASSERT_TRUE(CloseWithEscape(f, dialog.open)) << "the dialog did not close";
        EXPECT_TRUE(TypeInto(*search, letter)) << "the keys reach nothing after the dialog";
        EXPECT_TRUE(f.IsActive());
        ++letter;
    }
    EXPECT_EQ(apps.List().Value().size(), 1u) << "Esc on the question deleted the app";
}
