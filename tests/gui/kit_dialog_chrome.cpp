// Where the program's dialogs open: centred on the window they came from (the top-level window of
// the page that opened them), moved inside that window's display where centring would not fit.
#include "ui/kit/dialog_chrome.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "core/hotkey.h"
#include "gui_test.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store_fixture.h"
#include "ui/automation/advanced_dialog.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_editor_dialog.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_import_dialog.h"
#include "ui/main/app_batch_dialog.h"
#include "ui/main/app_dialog.h"
#include "ui/main/start_menu_import_dialog.h"
#include "ui/notes/note_dialogs.h"
#include "ui/settings/about_dialog.h"
#include "ui/settings/settings_dialog.h"

namespace {

// Each case can be worked out by hand, one axis at a time. "fits" starts at 100 + (600 - 200) / 2
// = 300 and 100 + (400 - 100) / 2 = 250. "past the right and bottom" would centre at 650, 550 and
// end at 1050, 850, so it is pushed back to 600, 500. The oversized case cannot fit either way,
// and there the left and top edges win, which keeps the title bar in reach. In the last case just
// x is moved, from 1150 to 800, while y stays centred at 150.
TEST(CentredInside, CentresOnTheOwnerAndStaysInsideTheArea) {
    const wxRect area(0, 0, 1000, 800);
    const struct {
        const char* name;
        wxRect owner;
        wxSize size;
        wxPoint expected;
    } cases[] = {
        {"fits", {100, 100, 600, 400}, {200, 100}, {300, 250}},
        {"past the right and bottom", {700, 600, 300, 200}, {400, 300}, {600, 500}},
        {"past the left and top", {-200, -100, 300, 200}, {400, 300}, {0, 0}},
        {"larger than the area", {100, 100, 300, 200}, {1200, 900}, {0, 0}},
        {"owner beyond the area", {1100, 100, 300, 200}, {200, 100}, {800, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredInside(c.owner, c.size, area), c.expected);
    }
}

// Gives each test a shown owner frame with a page in it, and repositories on a database of their
// own. The repositories are built from db.Db(), so db has to stay declared before them: members
// are constructed in declaration order and destroyed in reverse.
class DialogPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        // The client area leaves out the taskbar and the like, so sizes and edges below are
        // measured against what windows may really cover.
        area = wxDisplay(0u).GetClientArea();
        // Off the display's centre, in its lower right: centred on the screen, a dialog misses it.
        const wxRect rect(area.x + area.width / 3, area.y + area.height / 4, area.width * 2 / 3, area.height * 3 / 4);
        frame = new wxFrame(nullptr, wxID_ANY, "owner", rect.GetPosition(), rect.GetSize());
        page = new wxPanel(frame);
        frame->Show();
        // A fatal failure here skips the test body but still runs TearDown, which is why frame is
        // assigned before the first assertion.
        ASSERT_TRUE(guitest::PumpUntil([this] { return frame->IsShownOnScreen(); }));
    }
    // Takes page along as its child. The dialogs must be gone by then, since the frame would
    // delete them as children too; the test's unique_ptr sees to that.
    void TearDown() override { frame->Destroy(); }

    // Inside the display, and on each axis centred on the frame unless that would leave the
    // display: then against the display's edge.
    void ExpectPlaced(const wxDialog& dialog) const {
        const wxRect d = dialog.GetRect();
        const wxRect owner = frame->GetScreenRect();
        EXPECT_TRUE(area.Contains(d)) << d.x << "," << d.y << " " << d.width << "x" << d.height;
        // Judges one axis, so a dialog may be centred across and pushed to an edge down. With an
        // owner at 400 of length 800 and an area from 0 to 1200, a dialog of 300 belongs at 650,
        // give or take one pixel for the halving of odd differences. One of 900 would centre at
        // 350 and end at 1250, so it has to end exactly at 1200, starting at 300.
        const auto axis = [](int start, int length, int ownerStart, int ownerLength, int areaStart, int areaLength) {
            const int centred = ownerStart + (ownerLength - length) / 2;
            if (centred < areaStart) return start == areaStart;
            if (centred + length > areaStart + areaLength) return start + length == areaStart + areaLength;
            return start >= centred - 1 && start <= centred + 1;
        };
        EXPECT_TRUE(axis(d.x, d.width, owner.x, owner.width, area.x, area.width))
            << d.x << " " << d.width << " in " << owner.x << " " << owner.width;
        EXPECT_TRUE(axis(d.y, d.height, owner.y, owner.height, area.y, area.height)) << d.y;
    }

    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    NoteRepository notes{db.Db()};
    AutomationRepository rules{db.Db()};
    wxRect area;
    wxFrame* frame = nullptr;
    wxPanel* page = nullptr;  // what opens the dialogs, as the program's pages do
};

// The dialogs are constructed but not shown, so their position must already be right when the
// constructor returns. They get the page as parent, yet are measured against the frame around it.
// A new dialog of the program is covered once it has a row in the table.
TEST_F(DialogPlacement, EveryDialogOpensCentredOnItsWindow) {
    AutomationRule rule;
    rule.name = "Rule";
    rule.action_type = "show_main";
    // The note history dialog needs the id of an existing note; the assertion comes before
    // note.Value() is used in the table.
    const Result<Note> note = notes.Create("Note", "text", "", false);
    ASSERT_TRUE(note.Ok());
    // Factories rather than finished dialogs: each one is built in its own turn, and the lists
    // passed to it are read from the database at that moment. The lambdas hold references to rule
    // and note, which outlive the loop.
    const struct {
        const char* name;
        std::function<std::unique_ptr<wxDialog>()> make;
    } cases[] = {
        {"about", [&] { return std::make_unique<AboutDialog>(page); }},
        {"settings",
         [&] {
             return std::make_unique<SettingsDialog>(page, categories, apps, db.Db(), Hotkey{3, 32}, Hotkey{3, 78}, 64,
                                                     true, false, 0);
         }},
        {"app", [&] { return std::make_unique<AppDialog>(page, nullptr, categories.List().Value(), 1, nullptr); }},
        {"app batch",
         [&] { return std::make_unique<AppBatchDialog>(page, apps, categories.List().Value(), apps.List().Value()); }},
        {"start menu import",
         [&] {
             return std::make_unique<StartMenuImportDialog>(page, categories.List().Value(), 1, apps.List().Value());
         }},
        {"rule editor", [&] { return std::make_unique<AutomationRuleDialog>(page, &rule, nullptr, ActionContext()); }},
        {"advanced options", [&] { return std::make_unique<AutomationAdvancedDialog>(page, rule); }},
        {"rule history", [&] { return std::make_unique<AutomationHistoryDialog>(page, rules, 0, wxString()); }},
        {"rule batch", [&] { return std::make_unique<AutomationBatchDialog>(page, rules); }},
        {"rule import preview",
         [&] {
             return std::make_unique<AutomationImportDialog>(page, std::vector<AutomationRule>{rule},
                                                             rules.List().Value());
         }},
        {"note history",
         [&] { return std::make_unique<NoteHistoryDialog>(page, notes, note.Value().id, wxString("Note")); }},
        {"note trash", [&] { return std::make_unique<NoteTrashDialog>(page, notes); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed at the end of each round, so no two of these dialogs exist at once.
        const std::unique_ptr<wxDialog> dialog = c.make();
        ExpectPlaced(*dialog);
    }
}

}  // namespace

// A dialog's header of texts is no stop on the way round with Tab: from the last control the
// focus comes back to the first.
TEST(DialogHeader, IsNoTabStop) {
    wxDialog dialog(nullptr, wxID_ANY, "header");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Created before the buttons, because Tab follows the order of creation: going on from the
    // last button wraps round to the header first, and a header that took the focus would be
    // caught there.
    sizer->Add(CreateDialogHeader(&dialog, "Title", "Hint"));
    auto* first = new wxButton(&dialog, wxID_ANY, "first");
    auto* last = new wxButton(&dialog, wxID_ANY, "last");
    sizer->Add(first);
    sizer->Add(last);
    dialog.SetSizerAndFit(sizer);
    // The simulated key goes to whichever window has the system's input focus, so the dialog must
    // be in front before Tab is sent.
    ASSERT_TRUE(guitest::BringToTop(dialog));
    last->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return wxWindow::FindFocus() == last; }));
    // Waits for the focus to leave the last button, wherever it goes; the check below then names
    // the window it reached instead of reporting a mere timeout.
    ASSERT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_TAB); },
                                          [&] { return wxWindow::FindFocus() != last; }));
    EXPECT_EQ(wxWindow::FindFocus(), first)
        << "at a " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : wxT("nothing"));
    dialog.Hide();
}
