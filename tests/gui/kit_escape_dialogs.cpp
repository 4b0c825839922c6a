// Esc, pressed for real, in every dialog whose close or cancel button is a CardButton: it does
// what the dialog's escape id says (EscapeClicksCardButton).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "gui_test.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store_fixture.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_import_dialog.h"
#include "ui/main/app_batch_dialog.h"
#include "ui/main/start_menu_import_dialog.h"
#include "ui/notes/note_dialogs.h"
#include "ui/settings/about_dialog.h"

namespace {

// Shows dialog modally and presses Esc with the system's input simulator while it is the active
// window, again and again until its modal loop has ended (a key can be lost on a loaded machine);
// returns ShowModal's result.
int ShowAndPressEscape(wxDialog& dialog) {
    // ShowModal blocks until the dialog ends, so the keys have to come from inside its event loop,
    // which is where the timer's events are delivered.
    wxTimer presser;
    int presses = 0;
    presser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Ticks from before the modal loop has started or after it has been ended send nothing.
        if (!dialog.IsModal() || !dialog.IsShownOnScreen()) return;
        // A key sent now would land in some other window. Raising may take effect later, so this
        // tick ends here and the next one looks again.
        if (!dialog.IsActive()) {
            dialog.Raise();
            return;
        }
        ++presses;
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    presser.Start(300);
    guitest::ModalGuard guard(dialog, 20000);
    const int result = dialog.ShowModal();
    // Without a press the dialog was ended by something else, and its result would say nothing
    // about Esc.
    EXPECT_GT(presses, 0);
    return result;
}

// Owner frame and repositories for dialogs that are run modally. As the repositories are built
// from db.Db(), db must be declared first.
class EscapeClosesDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(600, 400));
        frame->Show();
        ASSERT_TRUE(guitest::PumpUntil([this] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override { frame->Destroy(); }

    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    NoteRepository notes{db.Db()};
    AutomationRepository rules{db.Db()};
    wxFrame* frame = nullptr;
};

TEST_F(EscapeClosesDialogs, WithTheEscapeIdOfEach) {
    // The stored data gives the dialogs something to act on: one rule, one app, one note left
    // active and one in the trash. The counts at the end of the test rely on exactly these, so
    // adding more here means changing them too.
    AutomationRule rule;
    rule.name = "Rule";
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "2,65"}};
    rule.action_type = "show_main";
    ASSERT_TRUE(rules.Add(rule).Ok());
    const Result<Note> note = notes.Create("Note", "text", "", false);
    ASSERT_TRUE(note.Ok());
    ASSERT_TRUE(notes.Update(note.Value().id, "Note", "text 2", "", false).Ok());
    ASSERT_TRUE(notes.Create("Gone", "", "", false).Ok());
    // Takes whichever note the list puts first; the final count needs one note in the trash, not a
    // particular one.
    ASSERT_TRUE(notes.MoveToTrash(notes.ListActive().Value().front().id).Ok());
    AppEntry app;
    app.name = "Tool";
    app.target = "/apps/tool";
    ASSERT_TRUE(apps.Add(app).Ok());

    struct Case {
        const char* name;
        std::function<std::unique_ptr<wxDialog>()> make;
        int result;
    };
    // The expected result is the id that Esc must end each dialog with: wxID_CANCEL for the note
    // history and the two imports, which offer something to accept, wxID_OK for the about box and
    // wxID_CLOSE for the rest. A dialog whose escape id is changed needs its row changed as well.
    const Case cases[] = {
        {"about", [&] { return std::make_unique<AboutDialog>(frame); }, wxID_OK},
        {"note history",
         [&] { return std::make_unique<NoteHistoryDialog>(frame, notes, note.Value().id, wxString("Note")); },
         wxID_CANCEL},
        {"note trash", [&] { return std::make_unique<NoteTrashDialog>(frame, notes); }, wxID_CLOSE},
        {"rule history", [&] { return std::make_unique<AutomationHistoryDialog>(frame, rules, 0, wxString()); },
         wxID_CLOSE},
        {"rule batch", [&] { return std::make_unique<AutomationBatchDialog>(frame, rules); }, wxID_CLOSE},
        {"rule import preview",
         [&] {
             return std::make_unique<AutomationImportDialog>(frame, std::vector<AutomationRule>{rule},
                                                             rules.List().Value());
         },
         wxID_CANCEL},
        {"app batch",
         [&] { return std::make_unique<AppBatchDialog>(frame, apps, categories.List().Value(), apps.List().Value()); },
         wxID_CLOSE},
        {"start menu import",
         [&] {
             return std::make_unique<StartMenuImportDialog>(frame, categories.List().Value(), 1, apps.List().Value());
         },
         wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept alive after its modal loop ends, so that the dialog can still be asked what was
        // selected.
        std::unique_ptr<wxDialog> dialog = c.make();
        EXPECT_EQ(ShowAndPressEscape(*dialog), c.result);
        // The cast gives null for the other dialogs, which skip the check. Leaving the history
        // with Esc must not hand a version to the caller, even if one was highlighted in the list.
        if (auto* history = dynamic_cast<NoteHistoryDialog*>(dialog.get())) {
            EXPECT_FALSE(history->SelectedVersion());
        }
    }
    EXPECT_EQ(notes.ListTrash().Value().size(), 1u);  // Esc is no click on another button
    // The batch and import dialogs work on these same rules and apps, so an entry added or removed
    // by a stray button click would show up as a count other than 1.
    EXPECT_EQ(rules.List().Value().size(), 1u);
    EXPECT_EQ(apps.List().Value().size(), 1u);
}

}  // namespace
