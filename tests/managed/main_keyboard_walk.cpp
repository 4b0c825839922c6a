// The keyboard in every window of the program, under a window manager with real key presses:
// each control that the program draws itself and that takes the focus shows the focus and lets
// Tab and Shift+Tab move it on (found by walking the windows, so a new control is walked too),
// Tab and Shift+Tab go round one loop through every control of a window that takes the focus,
// each of which shows it, and the menu key and Shift+F10 open the menus that a right click opens.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#ifdef __GNUG__
#include <cxxabi.h>
#endif

#include "automation/action_plugin.h"
#include "gui_test.h"
#include "main_window_stores.h"
#include "managed_probes.h"
#include "platform/foreground.h"
#include "ui/automation/advanced_dialog.h"
#include "ui/automation/automation_panel.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_editor_dialog.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_import_dialog.h"
#include "ui/kit/card_button.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/main/app_batch_dialog.h"
#include "ui/main/app_dialog.h"
#include "ui/main/apps_panel.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/main_frame.h"
#include "ui/main/main_window_settings.h"
#include "ui/main/nav_button.h"
#include "ui/main/start_menu_import_dialog.h"
#include "ui/main/tile_canvas.h"
#include "ui/main/tray_icon.h"
#include "ui/notes/note_controls.h"
#include "ui/notes/note_dialogs.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/notes_panel.h"
#include "ui/notes/version_list_box.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/tab_strip.h"
#include "window_capture.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#include <wx/generic/hyperlink.h>
#endif

// Reads the rules again, as the page does after every change it stores (this binary's own probe,
// a friend of the page).
struct AutomationPanelProbe {
    static void LoadRules(AutomationPanel& page) { page.LoadRules(0); }
};

namespace {

// A control the program draws itself: the toolkit knows its class only as one of its own bases.
bool DrawnByTheProgram(const wxWindow* w) {
    const wxClassInfo* info = w->GetClassInfo();
    if (dynamic_cast<const wxHyperlinkCtrlBase*>(w)) return false;  // the toolkit's own, on GTK
    return info == wxCLASSINFO(wxControl) || info == wxCLASSINFO(wxWindow) || info == wxCLASSINFO(wxVListBox);
}

void CollectDrawn(wxWindow* parent, std::vector<wxWindow*>& found) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        const bool drawn = DrawnByTheProgram(child);
        if (drawn && child->IsEnabled() && child->AcceptsFocusFromKeyboard()) found.push_back(child);
        // The windows inside the toolkit's own controls are theirs; its books hold our pages.
        if (drawn || !dynamic_cast<wxControl*>(child) || dynamic_cast<wxBookCtrlBase*>(child))
            CollectDrawn(child, found);
    }
}

// A window by name: its class, what it says (its label, a field's hint, else its tooltip) and
// where it is.
std::string Describe(const wxWindow& w) {
    std::string type = typeid(w).name();
#ifdef __GNUG__
    int status = 0;
    if (char* plain = abi::__cxa_demangle(type.c_str(), nullptr, nullptr, &status)) {
        if (status == 0) type = plain;
        std::free(plain);
    }
#endif
    wxString says = w.GetLabel();
    if (auto* button = dynamic_cast<const CardButton*>(&w)) says = button->Text();
    if (auto* button = dynamic_cast<const NavButton*>(&w)) says = button->Text();
    if (auto* field = dynamic_cast<const wxTextEntry*>(&w); field && says.empty()) says = field->GetHint();
    if (auto* search = dynamic_cast<const wxSearchCtrl*>(&w)) says = search->GetDescriptiveText();
    if (says.empty()) says = w.GetToolTipText();
    const wxRect r = w.GetScreenRect();
    return type + (says.empty() ? std::string() : " \"" + says.utf8_string() + "\"") + " at " + std::to_string(r.x) +
           "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

int DifferentPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight();
    int count = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3) {
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++count;
    }
    return count;
}

// Makes window the active one with the focus on control, as a user's click would.
bool Activate(wxTopLevelWindow& window, wxWindow& control) {
    return guitest::RepeatInputUntil(
        [&] {
            platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(window.GetHandle()));
            control.SetFocus();
        },
        [&] { return window.IsActive() && wxWindow::FindFocus() == &control; });
}

// Presses Tab (with modifiers) until the focus has gone from control to another one of window.
bool PressTabUntilTheFocusLeaves(wxTopLevelWindow& window, wxWindow& control, int modifiers) {
    return guitest::RepeatInputUntil([modifiers] { wxUIActionSimulator().Char(WXK_TAB, modifiers); },
                                     [&] {
                                         wxWindow* focus = wxWindow::FindFocus();
                                         return focus && focus != &control && wxGetTopLevelParent(focus) == &window;
                                     },
                                     3000, 15000);
}

// A top corner of the screen that none of the program's windows covers (a disabled one that lay
// there would never see the pointer come); not a bottom one, where the taskbar holds the
// program's tray icon.
wxPoint PointOffTheWindows() {
    const wxSize screen = wxGetDisplaySize();
    for (const wxPoint corner : {wxPoint(screen.x - 2, 1), wxPoint(1, 1)}) {
        bool covered = false;
        for (const wxWindow* top : wxTopLevelWindows)
            covered = covered || (top->IsShown() && top->GetScreenRect().Contains(corner));
        if (!covered) return corner;
    }
    return wxPoint(screen.x - 2, 1);
}

// Walks every drawn control of window that takes the focus: its look with the focus differs from
// its look without, and Tab and Shift+Tab each move the focus on to another control.
void WalkDrawnControls(wxTopLevelWindow& window, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(guitest::BringToTop(window));
    ASSERT_TRUE(guitest::PumpQueued(window));
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(PointOffTheWindows()));  // no hover look in the pictures
    std::vector<wxWindow*> controls;
    CollectDrawn(&window, controls);
    for (wxWindow* control : controls) {
        SCOPED_TRACE(Describe(*control));
        ASSERT_TRUE(Activate(window, *control));
        const wxImage focused = guitest::CaptureClient(control);
        EXPECT_TRUE(PressTabUntilTheFocusLeaves(window, *control, wxMOD_NONE)) << "Tab keeps the focus";
        const wxImage unfocused = guitest::CaptureClient(control);
        EXPECT_GE(DifferentPixels(focused, unfocused), 8) << "the focus does not show";
        ASSERT_TRUE(Activate(window, *control));
        EXPECT_TRUE(PressTabUntilTheFocusLeaves(window, *control, wxMOD_SHIFT)) << "Shift+Tab keeps the focus";
    }
}

// The name of a window's case: its name with underscores for the spaces.
std::string TestNameOf(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The first window of type T under parent that is shown on screen.
template <typename T>
T* FindShownIn(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShownOnScreen()) continue;
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* inner = FindShownIn<T>(child)) return inner;
    }
    return nullptr;
}

// The windows of parent at which Tab stops: each shown, enabled window that takes the focus, also
// from the keyboard, and holds no such window itself (a panel that holds some passes the focus on
// to them, a control made of several windows gives it to its part that takes it).
void CollectStops(wxWindow* parent, std::vector<wxWindow*>& found) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled()) continue;
        const size_t before = found.size();
        // A control of the toolkit is one stop or none, whatever windows it is made of; books and
        // boxes only hold other windows.
        const bool holder = dynamic_cast<wxBookCtrlBase*>(child) || dynamic_cast<wxStaticBox*>(child);
        if (holder || !dynamic_cast<wxControl*>(child)) CollectStops(child, found);
        // Of a group of radio buttons only the chosen one is a stop (the arrows choose another).
        auto* radio = dynamic_cast<wxRadioButton*>(child);
        if (radio && !radio->GetValue()) continue;
        if (found.size() == before && child->AcceptsFocus() && child->AcceptsFocusFromKeyboard()) {
            found.push_back(child);
        }
    }
}

// The stop that holds the focus (the focused window or a window it is part of), or null. On GTK
// a stop is found by the widget with the focus: the toolkit does not hear of the focus of some
// of its controls' inner parts (a choice's button), which the user sees focused all the same.
wxWindow* StopWithTheFocus(const std::vector<wxWindow*>& stops) {
#ifdef __WXGTK__
    for (wxWindow* top : wxTopLevelWindows) {
        if (!top->IsShown() || !static_cast<wxTopLevelWindow*>(top)->IsActive()) continue;
        GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
        for (wxWindow* stop : stops) {
            auto* widget = static_cast<GtkWidget*>(stop->GetHandle());
            if (focused && (focused == widget || gtk_widget_is_ancestor(focused, widget))) return stop;
        }
    }
    return nullptr;
#else
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
        if (std::find(stops.begin(), stops.end(), w) != stops.end()) return w;
        if (w->IsTopLevel()) break;
    }
    return nullptr;
#endif
}

// Presses Tab (with modifiers) until another stop than from has the focus.
bool PressTabUntilAnotherStop(const std::vector<wxWindow*>& stops, const wxWindow* from, int modifiers) {
    return guitest::RepeatInputUntil([modifiers] { wxUIActionSimulator().Char(WXK_TAB, modifiers); },
                                     [&] { return StopWithTheFocus(stops) != from; }, 3000, 15000);
}

// What a stop looks like: the stop, with the windows around it that hold no other stop (a search
// field's frame, which shows the field's focus), as drawn by the nearest of them that the program
// paints (the toolkit's own controls are drawn with their parent).
wxImage PictureOfStop(wxWindow* stop) {
    wxWindow* shown = stop;
    for (wxWindow* up = stop->GetParent(); up && !up->IsTopLevel(); up = up->GetParent()) {
        std::vector<wxWindow*> inside;
        CollectStops(up, inside);
        if (inside.size() != 1) break;
        shown = up;
    }
    wxWindow* painter = shown;
    while (!painter->IsTopLevel() && !DrawnByTheProgram(painter) && !dynamic_cast<wxPanel*>(painter)) {
        painter = painter->GetParent();
    }
    guitest::PumpPainted(*painter);  // as it is now, not as before the focus moved
    const wxImage all = guitest::CaptureClientAsDrawn(painter);
    const wxRect area = wxRect(painter->ScreenToClient(shown->GetScreenPosition()), shown->GetSize())
                            .Intersect(wxRect(wxPoint(0, 0), all.GetSize()));
    return area.IsEmpty() ? all : all.GetSubImage(area);
}

// Whether the pictures show the focus of stop: wherever the program draws the stop or its focus
// mark (the report lists, the generic link), and on Windows for the toolkit's controls too. GTK's
// own controls draw it the theme's way, an outline faint enough to get lost in the comparison.
bool FocusLookChecked(const wxWindow* stop) {
#ifdef __WXGTK__
    return DrawnByTheProgram(stop) || !dynamic_cast<const wxControl*>(stop) || dynamic_cast<const ReportList*>(stop) ||
           dynamic_cast<const wxGenericHyperlinkCtrl*>(stop);
#else
    (void)stop;
    return true;
#endif
}

// Whether stop comes to look other than unfocused: it is looked at after each repaint for a while,
// as a text field shows its caret only while it blinks on.
bool LooksOtherThan(wxWindow* stop, const wxImage& unfocused) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        if (DifferentPixels(PictureOfStop(stop), unfocused) >= 8) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string DescribeStops(const std::vector<wxWindow*>& stops) {
    std::string text;
    const wxWindow* focus = wxWindow::FindFocus();
    for (const wxWindow* w : stops) {
        text += "\n  " + (w ? Describe(*w) : "no stop: " + (focus ? Describe(*focus) : std::string("nothing")));
    }
    return text;
}

// Presses Tab (with modifiers) once per stop of window from its first stop: each press moves the
// focus to a stop not visited before and the last one back to the first; each stop looks other
// with the focus than without.
void GoRoundTheLoop(wxTopLevelWindow& window, const std::vector<wxWindow*>& stops, int modifiers) {
    SCOPED_TRACE(modifiers == wxMOD_SHIFT ? "Shift+Tab" : "Tab");
    ASSERT_TRUE(guitest::RepeatInputUntil(
        [&] {
            platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(window.GetHandle()));
            stops.front()->SetFocus();
        },
        [&] { return window.IsActive() && StopWithTheFocus(stops) == stops.front(); }));
    // Each stop's look without the focus; the first one's once the focus has left it.
    std::vector<wxImage> unfocused(stops.size());
    for (size_t i = 1; i < stops.size() && modifiers == wxMOD_NONE; ++i) unfocused[i] = PictureOfStop(stops[i]);
    std::vector<wxWindow*> visited{stops.front()};
    if (stops.size() == 1) {  // Tab keeps the focus where it is
        wxUIActionSimulator().Char(WXK_TAB, modifiers);
        EXPECT_TRUE(guitest::PumpQueued(window));
        wxWindow* at = StopWithTheFocus(stops);
        EXPECT_TRUE(at == stops.front()) << "the focus went to" << DescribeStops({at})
                                         << "\nthe stop:" << DescribeStops(stops);
        return;
    }
    for (size_t press = 0; press < stops.size(); ++press) {
        ASSERT_TRUE(PressTabUntilAnotherStop(stops, visited.back(), modifiers))
            << "the focus stays on " << DescribeStops({visited.back()}) << " after" << DescribeStops(visited);
        if (press == 0 && modifiers == wxMOD_NONE) unfocused[0] = PictureOfStop(stops[0]);
        wxWindow* at = StopWithTheFocus(stops);
        visited.push_back(at);
        const auto index = std::find(stops.begin(), stops.end(), at) - stops.begin();
        const bool again = std::find(visited.begin(), visited.end() - 1, at) != visited.end() - 1;
        if (!at || (again && press + 1 < stops.size())) break;
        // The looks are the same both ways round: looked at going forward.
        if (modifiers == wxMOD_SHIFT || !FocusLookChecked(at)) continue;
        EXPECT_TRUE(LooksOtherThan(at, unfocused[static_cast<size_t>(index)]))
            << "the focus does not show on " << Describe(*at);
    }
    EXPECT_EQ(visited.size(), stops.size() + 1)
        << "the loop is shorter than the stops:" << DescribeStops(visited) << "\nthe stops:" << DescribeStops(stops);
    EXPECT_TRUE(visited.back() == stops.front()) << "the loop does not come back; visited:" << DescribeStops(visited);
    // The stops the loop passed by and what it stopped at besides them, by name.
    std::vector<wxWindow*> missed, extra;
    for (wxWindow* stop : stops) {
        if (std::find(visited.begin(), visited.end() - 1, stop) == visited.end() - 1) missed.push_back(stop);
    }
    for (auto at = visited.begin(); at != visited.end() - 1; ++at) {
        if (std::find(stops.begin(), stops.end(), *at) == stops.end()) extra.push_back(*at);
    }
    EXPECT_TRUE(missed.empty() && extra.empty())
        << "not visited:" << DescribeStops(missed) << "\nvisited, no stop:" << DescribeStops(extra)
        << "\nvisited:" << DescribeStops(visited) << "\nthe stops:" << DescribeStops(stops);
}

// Whether w is a list that shows no rows, and so nothing that could show the focus.
bool EmptyList(const wxWindow* w) {
    if (auto* list = dynamic_cast<const wxListCtrl*>(w)) return list->GetItemCount() == 0;
    if (auto* list = dynamic_cast<const wxVListBox*>(w)) return list->GetItemCount() == 0;
    if (auto* list = dynamic_cast<const wxListBox*>(w)) return list->GetCount() == 0;
    if (auto* page = dynamic_cast<const TileCanvas*>(w)) return page->TileCount() == 0;
    return false;
}

// Where the window put the focus when it opened or showed its page: on one of its stops, which
// looks other than once the focus has gone on from it.
void CheckTheFocusLandsOnAStop(wxTopLevelWindow& window, const std::vector<wxWindow*>& stops) {
    wxWindow* at = nullptr;
    ASSERT_TRUE(guitest::PumpUntil([&] { return window.IsActive() && (at = StopWithTheFocus(stops)) != nullptr; }))
        << "the focus is on no stop:" << DescribeStops({nullptr}) << "\nthe stops:" << DescribeStops(stops);
    if (stops.size() < 2) return;
    ASSERT_TRUE(PressTabUntilAnotherStop(stops, at, wxMOD_NONE));
    const wxImage unfocused = PictureOfStop(at);
    ASSERT_TRUE(guitest::RepeatInputUntil([&] { at->SetFocus(); }, [&] { return StopWithTheFocus(stops) == at; }));
    EXPECT_TRUE(LooksOtherThan(at, unfocused)) << "the focus does not show where it lands: " << Describe(*at);
}

// Tab and Shift+Tab each go round one loop through all the stops of window, from where the window
// put the focus.
void CheckOneTabLoop(wxTopLevelWindow& window, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(guitest::BringToTop(window));
    ASSERT_TRUE(guitest::PumpQueued(window));
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(PointOffTheWindows()));  // no hover look in the pictures
    std::vector<wxWindow*> stops;
    CollectStops(&window, stops);
    ASSERT_FALSE(stops.empty());
    for (const wxWindow* stop : stops) EXPECT_FALSE(EmptyList(stop)) << "an empty list is a stop: " << Describe(*stop);
    CheckTheFocusLandsOnAStop(window, stops);
    GoRoundTheLoop(window, stops, wxMOD_NONE);
    GoRoundTheLoop(window, stops, wxMOD_SHIFT);
}

// Runs walk inside the modal loop of the next dialog that opens, then closes it.
class WalkNextDialog : public wxModalDialogHook {
public:
    explicit WalkNextDialog(std::function<void(wxDialog&)> walk) : walk(std::move(walk)) { Register(); }
    ~WalkNextDialog() override { Unregister(); }
    bool walked = false;

protected:
    int Enter(wxDialog* dialog) override {
        if (walked) return wxID_NONE;
        walked = true;
        dialog->CallAfter([this, dialog] {
            walk(*dialog);
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog&)> walk;
};

// Opens a notification-area icon's menu and chooses item in it. On GTK as a click does: the menu
// closes and the item is activated while the toolkit's call that showed the menu still runs. On
// Windows the toolkit sends the command only once that call has returned: it is sent as then.
void ChooseInTrayMenu(const WindowCommands& commands, int item) {
    TrayIcon tray(commands);
    const std::unique_ptr<wxMenu> menu(tray.CreatePopupMenu());
#ifdef __WXGTK__
    wxTimer choose;
    choose.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!gtk_widget_get_visible(menu->m_menu)) return;
        choose.Stop();
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu->m_menu), menu->FindItem(item)->GetMenuItem(), TRUE);
    });
    choose.Start(100);
    tray.PopupMenu(menu.get());
#else
    wxCommandEvent chosen(wxEVT_MENU, item);
    chosen.SetEventObject(menu.get());
    menu->ProcessEvent(chosen);
#endif
    tray.RemoveIcon();
}

class ManagedKeyboard : public ::testing::Test, protected MainWindowStores {
protected:
    void SetUp() override {
        for (const char* name : {"tool", "editor"}) {
            const wxString target = programDir.Dir().File(wxString(name) + ".exe");
            wxFFile(target, "w").Write("x");
            AddTestApp(apps, name, target.utf8_string());
        }
        AddTestCategory(categories, "work");
        noteId = notes.Create("note", "text", "", false).Value().id;
        notes.Update(noteId, "note", "more text", "", false);
        const int64_t trashed = notes.Create("old", "gone", "", false).Value().id;
        notes.MoveToTrash(trashed);
        rule.name = "r";
        rule.trigger_type = "hotkey";
        rule.trigger_config = {{"hotkey", "3,82"}};  // Ctrl+Alt+R
        rule.action_type = "show_notification";
        rule.action_config = {{"title", "t"}, {"message", "m"}};
        rule.id = automations.Add(rule).Value();
        automations.RecordRun(rule.id, "success", "");
    }
    void TearDown() override {
        frame.reset();
        wxTheApp->ProcessIdle();
    }

    MainFrame& Open() {
        frame = std::make_unique<MainFrame>(apps, categories, notes, automations, settings, db.Db(), false);
        EXPECT_TRUE(guitest::PumpUntil([&] { return frame->IsShownOnScreen(); }));
        return *frame;
    }

    using Walk = std::function<void(wxTopLevelWindow&, const std::string&)>;
    // Shows dialog modally and walks it.
    static void WalkModal(wxDialog& dialog, const std::string& where, const Walk& walkWith) {
        WalkNextDialog walk([&](wxDialog& shown) { walkWith(shown, where); });
        guitest::ModalGuard guard(dialog, 110000);
        dialog.ShowModal();
    }
    // Runs open, which shows a dialog or has it shown soon after, and walks that dialog.
    static void WalkOpened(const std::function<void()>& open, const std::string& where, const Walk& walkWith) {
        WalkNextDialog walk([&](wxDialog& shown) { walkWith(shown, where); });
        open();
        EXPECT_TRUE(guitest::PumpUntil([&] { return walk.walked; })) << where << " did not open";
    }

    // The first shown button of parent labelled label, the toolkit's or the program's.
    static wxWindow* FindButton(wxWindow* parent, const char* label) {
        for (wxWindow* child : parent->GetChildren()) {
            const wxString text = dynamic_cast<wxButtonBase*>(child) ? static_cast<wxButtonBase*>(child)->GetLabelText()
                                  : dynamic_cast<CardButton*>(child) ? static_cast<CardButton*>(child)->Text()
                                                                     : wxString();
            if (child->IsShownOnScreen() && text == wxString::FromUTF8(label)) return child;
            if (wxWindow* inner = FindButton(child, label)) return inner;
        }
        return nullptr;
    }
    static void Click(wxWindow* button) {
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    std::unique_ptr<MainFrame> frame;
    int64_t noteId = 0;
    AutomationRule rule;
};

}  // namespace

// The windows of the program, one case each; each walks what it shows (the settings dialog each
// of its pages).
class ManagedKeyboardWalk : public ManagedKeyboard, public ::testing::WithParamInterface<const char*> {
protected:
    void WalkSurface(const std::string& name, const Walk& walk) {
        if (name == "no rules") {
            ASSERT_TRUE(automations.Remove(rule.id).Ok());
        }
        if (name == "no notes") {
            ASSERT_TRUE(notes.MoveToTrash(noteId).Ok());
        }
        if (name == "no apps") {  // the first start in an empty folder: the first category alone
            for (const AppEntry& app : apps.List().Value()) ASSERT_TRUE(apps.Remove(app.id).Ok());
            const std::vector<Category> all = categories.List().Value();
            for (size_t i = 1; i < all.size(); ++i) ASSERT_TRUE(categories.Remove(all[i].id, all[0].id).Ok());
        }
        MainFrame& f = Open();
        const auto categoryList = [&] { return categories.List().Value(); };
        const auto appList = [&] { return apps.List().Value(); };
        if (name == "apps" || name == "no apps") {
            f.SwitchWorkspace(MainFrame::Apps, true);
            walk(f, name);
        } else if (name == "no notes") {
            f.SwitchWorkspace(MainFrame::Notes, true);
            walk(f, name);
        } else if (name == "notes") {
            f.SwitchWorkspace(MainFrame::Notes, true);
            walk(f, name);
            f.NotesWorkspace()->ToggleList();  // the list collapsed, or shown again
            walk(f, name + ", list toggled");
        } else if (name == "empty category") {
            f.SwitchWorkspace(MainFrame::Apps, true);
            CategoryTabBar* tabs = FindShownIn<CategoryTabBar>(&f);
            ASSERT_NE(tabs, nullptr);
            wxKeyEvent right(wxEVT_KEY_DOWN);  // the second category, which holds no app
            right.m_keyCode = WXK_RIGHT;
            right.SetEventObject(tabs);
            tabs->GetEventHandler()->ProcessEvent(right);
            ASSERT_EQ(tabs->GetSelection(), 1);
            ASSERT_TRUE(guitest::PumpQueued(f));
            walk(f, name);
        } else if (name == "automation" || name == "no rules") {
            f.SwitchWorkspace(MainFrame::Automation, true);
            walk(f, name);
        } else if (name == "settings") {
            WalkNextDialog pages([&](wxDialog& shown) {
                TabStrip* strip = dynamic_cast<SettingsDialog&>(shown).GetTabStrip();
                for (int page = 0; page < 3; ++page) {
                    walk(shown, "settings page " + std::to_string(page));
                    wxKeyEvent right(wxEVT_KEY_DOWN);
                    right.m_keyCode = WXK_RIGHT;
                    right.SetEventObject(strip);
                    strip->GetEventHandler()->ProcessEvent(right);
                    EXPECT_TRUE(guitest::PumpQueued(shown));
                }
            });
            f.Commands().showSettings();
            EXPECT_TRUE(pages.walked);
        } else if (name == "history") {
            NoteHistoryDialog dialog(&f, notes, noteId, "note");
            // The older version chosen, so that the primary button is enabled and walked too.
            std::function<VersionListBox*(wxWindow*)> findList = [&](wxWindow* parent) -> VersionListBox* {
                for (wxWindow* child : parent->GetChildren()) {
                    if (auto* list = dynamic_cast<VersionListBox*>(child)) return list;
                    if (VersionListBox* inner = findList(child)) return inner;
                }
                return nullptr;
            };
            VersionListBox* versions = findList(&dialog);
            ASSERT_NE(versions, nullptr);
            versions->SetSelection(1);
            wxCommandEvent chosen(wxEVT_LISTBOX, versions->GetId());
            chosen.SetEventObject(versions);
            chosen.SetInt(1);
            versions->GetEventHandler()->ProcessEvent(chosen);
            WalkModal(dialog, name, walk);
        } else if (name == "trash" || name == "empty trash") {
            if (name == "empty trash") {
                ASSERT_TRUE(notes.EmptyTrash().Ok());
            }
            NoteTrashDialog dialog(&f, notes);
            WalkModal(dialog, name, walk);
        } else if (name == "about") {
            // As the user opens it: from the notification area's menu.
            WalkOpened([&] { ChooseInTrayMenu(f.Commands(), TrayIcon::kAboutItem); }, name, walk);
        } else if (name == "app") {
            const AppEntry entry = appList().at(0);
            AppDialog dialog(&f, &entry, categoryList(), 1, {});
            WalkModal(dialog, name, walk);
        } else if (name == "app batch") {
            AppBatchDialog dialog(&f, apps, categoryList(), appList());
            WalkModal(dialog, name, walk);
        } else if (name == "start menu import") {
            StartMenuImportDialog dialog(&f, categoryList(), 1, appList());
            WalkModal(dialog, name, walk);
        } else if (name == "rule editor") {
            AutomationRuleDialog dialog(&f, &rule, {}, ActionContext());
            WalkModal(dialog, name, walk);
        } else if (name == "rule options") {
            AutomationAdvancedDialog dialog(&f, rule);
            WalkModal(dialog, name, walk);
        } else if (name == "run history") {
            AutomationHistoryDialog dialog(&f, automations, 0, wxString());
            WalkModal(dialog, name, walk);
        } else if (name == "rule batch") {
            AutomationBatchDialog dialog(&f, automations);
            WalkModal(dialog, name, walk);
        } else if (name == "rule import") {
            AutomationImportDialog dialog(&f, {rule}, {});
            WalkModal(dialog, name, walk);
        } else {
            FAIL() << "no such window: " << name;
        }
    }
};

TEST_P(ManagedKeyboardWalk, EveryDrawnControlShowsTheFocusAndTabAndShiftTabLeaveIt) {
    WalkSurface(GetParam(), WalkDrawnControls);
}

INSTANTIATE_TEST_SUITE_P(Windows, ManagedKeyboardWalk,
                         ::testing::Values("apps", "notes", "automation", "settings", "history", "trash", "about",
                                           "app", "app batch", "start menu import", "rule editor", "rule options",
                                           "run history", "rule batch", "rule import"),
                         TestNameOf);

// The same windows, and those with an empty list: one loop of Tab through every control that
// takes the focus, the same backwards with Shift+Tab, and each stop shows the focus.
class ManagedTabLoop : public ManagedKeyboardWalk {};

TEST_P(ManagedTabLoop, TabAndShiftTabGoRoundOneLoopThroughEveryControlThatTakesTheFocus) {
    WalkSurface(GetParam(), CheckOneTabLoop);
}

INSTANTIATE_TEST_SUITE_P(Windows, ManagedTabLoop,
                         ::testing::Values("apps", "no apps", "empty category", "notes", "no notes", "automation",
                                           "no rules", "settings", "history", "trash", "empty trash", "about", "app",
                                           "app batch", "start menu import", "rule editor", "rule options",
                                           "run history", "rule batch", "rule import"),
                         TestNameOf);

// The lists and pages that can be empty, each shown empty first and then given its first items
// in the same window (the trash, which takes none, loses its last one instead): the loop holds
// before and after, with the list a stop only while it shows items.
class ManagedTabLoopAsItemsCome : public ManagedKeyboardWalk {};

TEST_P(ManagedTabLoopAsItemsCome, AListIsAStopFromItsFirstItemToItsLast) {
    const std::string name = GetParam();
    if (name == "tiles") {
        for (const AppEntry& app : apps.List().Value()) ASSERT_TRUE(apps.Remove(app.id).Ok());
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Apps, true);
        CheckOneTabLoop(f, "no tiles yet");
        AddTestApp(apps, "tool", programDir.Dir().File("tool.exe").utf8_string());
        f.AppsWorkspace().LoadApps();
        ASSERT_TRUE(guitest::PumpUntil([&] {
            TileCanvas* page = FindShownIn<TileCanvas>(&f);
            return page && page->TileCount() == 1;
        }));
        CheckOneTabLoop(f, "a tile added");
    } else if (name == "notes") {
        ASSERT_TRUE(notes.MoveToTrash(noteId).Ok());
        ASSERT_TRUE(settings.Set(setting_key::kLastWorkspace, "notes").Ok());  // the page is made at the start
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Notes, true);
        NotesPanel* page = f.NotesWorkspace();
        ASSERT_NE(page, nullptr);
        // The list shown while it is empty: GTK lays the list's Tab order out without its rows.
        if (page->ListCollapsed()) page->ToggleList();
        CheckOneTabLoop(f, "no notes yet");
        ASSERT_TRUE(page->NewNote());
        NoteEditor* editor = FindShownIn<NoteEditor>(&f);
        ASSERT_NE(editor, nullptr);
        editor->TitleField()->SetValue("new");
        ASSERT_TRUE(page->SaveNote());
        CheckOneTabLoop(f, "a note added");
    } else if (name == "rules") {
        ASSERT_TRUE(automations.Remove(rule.id).Ok());
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Automation, true);
        CheckOneTabLoop(f, "no rules yet");
        rule.id = automations.Add(rule).Value();
        ASSERT_NE(f.AutomationWorkspace(), nullptr);
        AutomationPanelProbe::LoadRules(*f.AutomationWorkspace());
        CheckOneTabLoop(f, "a rule added");
        f.AutomationWorkspace()->FocusRuleList();
        ASSERT_TRUE(automations.Remove(rule.id).Ok());
        AutomationPanelProbe::LoadRules(*f.AutomationWorkspace());
        CheckOneTabLoop(f, "the rule deleted");
    } else if (name == "backups") {
        MainFrame& f = Open();
        SettingsDialog dialog(&f, categories, apps, db.Db(), Hotkey{}, Hotkey{}, 64, true, false, 2);
        WalkModal(dialog, name, [&](wxTopLevelWindow& shown, const std::string&) {
            wxListCtrl* list = FindShownIn<wxListCtrl>(&shown);
            ASSERT_TRUE(list && list->GetItemCount() == 0);
            CheckOneTabLoop(shown, "no backups yet");
            wxTEST_DIALOG(Click(FindButton(&shown, "立即备份")), wxExpectModal<wxMessageDialog>(wxID_OK));
            ASSERT_EQ(list->GetItemCount(), 1);
            CheckOneTabLoop(shown, "a backup made");
        });
    } else if (name == "run history") {
        ASSERT_TRUE(automations.ClearHistory(0).Ok());
        MainFrame& f = Open();
        AutomationHistoryDialog dialog(&f, automations, 0, wxString());
        WalkModal(dialog, name, [&](wxTopLevelWindow& shown, const std::string&) {
            CheckOneTabLoop(shown, "no runs yet");
            automations.RecordRun(rule.id, "success", "");
            dialog.Reload();
            CheckOneTabLoop(shown, "a run recorded");
        });
    } else if (name == "trash") {
        MainFrame& f = Open();
        NoteTrashDialog dialog(&f, notes);
        WalkModal(dialog, name, [&](wxTopLevelWindow& shown, const std::string&) {
            CheckOneTabLoop(shown, "one note in the trash");
            Click(FindButton(&shown, "恢复"));
            ASSERT_EQ(notes.ListTrash().Value().size(), 0u);
            CheckOneTabLoop(shown, "its last note restored");
        });
    } else {
        FAIL() << "no such list: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ManagedTabLoopAsItemsCome,
                         ::testing::Values("tiles", "notes", "rules", "backups", "run history", "trash"), TestNameOf);

// The lists whose last item the keyboard deletes, with the focus on the control that deletes it
// (the question answered yes): the focus lands on the stop beside what went, where it shows, and
// the loop holds.
class ManagedTabLoopAsItemsGo : public ManagedTabLoopAsItemsCome {
protected:
    // The stop of window with the focus is the one that landsOn names.
    static void ExpectTheFocusOn(wxTopLevelWindow& window, const std::function<bool(const wxWindow*)>& landsOn,
                                 const char* what) {
        std::vector<wxWindow*> stops;
        CollectStops(&window, stops);
        wxWindow* at = nullptr;
        ASSERT_TRUE(guitest::PumpUntil([&] { return window.IsActive() && (at = StopWithTheFocus(stops)) != nullptr; }))
            << "the focus is on no stop:" << DescribeStops({nullptr}) << "\nthe stops:" << DescribeStops(stops);
        EXPECT_TRUE(landsOn(at)) << "the focus is on " << Describe(*at) << ", not on " << what;
    }
    static std::function<bool(const wxWindow*)> Button(const char* label) {
        return [label](const wxWindow* w) {
            auto* button = dynamic_cast<const CardButton*>(w);
            return button && button->Text() == wxString::FromUTF8(label);
        };
    }
    // Puts the focus on control of window and clicks it, as Enter on it does, answering its
    // question yes when it asks one.
    static void PressWithTheFocus(wxTopLevelWindow& window, wxWindow* control, bool asks) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(Activate(window, *control));
        if (asks) {
            wxTEST_DIALOG(Click(control), wxExpectModal<wxMessageDialog>(wxID_YES));
        } else {
            Click(control);
        }
    }
};

TEST_P(ManagedTabLoopAsItemsGo, TheLastItemDeletedByKeyboardLeavesTheFocusShownBesideIt) {
    const std::string name = GetParam();
    if (name == "tiles") {
        const std::vector<AppEntry> all = apps.List().Value();
        for (size_t i = 1; i < all.size(); ++i) ASSERT_TRUE(apps.Remove(all[i].id).Ok());
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Apps, true);
        TileCanvas* page = nullptr;
        ASSERT_TRUE(guitest::PumpUntil([&] { return (page = FindShownIn<TileCanvas>(&f)) && page->TileCount() == 1; }));
        page->FocusTile(0);
        ASSERT_TRUE(Activate(f, *page));
        // The tile menu's 删除, which the menu key opens on the focused tile.
        wxTEST_DIALOG(AppsPanelProbe::DeleteApp(f.AppsWorkspace().Editor(), all[0]),
                      wxExpectModal<wxMessageDialog>(wxID_YES));
        ASSERT_EQ(page->TileCount(), 0);
        ExpectTheFocusOn(
            f, [](const wxWindow* w) { return dynamic_cast<const wxSearchCtrl*>(w) != nullptr; }, "the search field");
        CheckOneTabLoop(f, "its last tile deleted");
    } else if (name == "notes" || name == "notes with the list shown") {
        ASSERT_TRUE(notes.MoveToTrash(noteId).Ok());
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Notes, true);
        NotesPanel* page = f.NotesWorkspace();
        ASSERT_TRUE(page && page->NewNote());
        if (name == "notes with the list shown") page->ToggleList();
        NoteEditor* editor = FindShownIn<NoteEditor>(&f);
        ASSERT_NE(editor, nullptr);
        editor->TitleField()->SetValue("only");
        ASSERT_TRUE(page->SaveNote());
        PressWithTheFocus(f, FindButton(editor, "删除"), true);
        ASSERT_EQ(notes.ListActive().Value().size(), 0u);
        if (page->ListCollapsed()) {
            ExpectTheFocusOn(
                f, [](const wxWindow* w) { return dynamic_cast<const SidebarToggle*>(w) != nullptr; },
                "the toggle that shows the list");
        } else {
            ExpectTheFocusOn(f, Button("新建"), "新建");
        }
        CheckOneTabLoop(f, "its last note deleted");
    } else if (name == "rules") {
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Automation, true);
        PressWithTheFocus(f, FindButton(&f, "删除"), true);
        ASSERT_EQ(automations.List().Value().size(), 0u);
        ExpectTheFocusOn(f, Button("新建规则"), "新建规则");
        CheckOneTabLoop(f, "its last rule deleted");
    } else if (name == "trash") {
        MainFrame& f = Open();
        NoteTrashDialog dialog(&f, notes);
        WalkModal(dialog, name, [&](wxTopLevelWindow& shown, const std::string&) {
            PressWithTheFocus(shown, FindButton(&shown, "恢复"), false);
            ASSERT_EQ(notes.ListTrash().Value().size(), 0u);
            ExpectTheFocusOn(shown, Button("关闭"), "关闭");
            CheckOneTabLoop(shown, "its last note restored");
        });
    } else {
        FAIL() << "no such list: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ManagedTabLoopAsItemsGo,
                         ::testing::Values("tiles", "notes", "notes with the list shown", "rules", "trash"),
                         TestNameOf);

namespace {

// Counts the menus that open, keeps the first item of the last one and closes each with Esc once
// it holds the keyboard.
class MenuWatch : public wxEventFilter {
public:
    MenuWatch() {
        wxEvtHandler::AddFilter(this);
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!open) return;
            ++closedByEsc;  // open still when the next tick came
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        timer.Start(300);
    }
    ~MenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN) {
            wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
            if (menu && !open) {
                ++opened;
                first = menu->GetMenuItemCount() > 0 ? menu->FindItemByPosition(0)->GetItemLabelText() : wxString();
            }
            open = true;
        }
        if (event.GetEventType() == wxEVT_MENU_CLOSE) open = false;
        return Event_Skip;
    }

    int opened = 0;
    int closedByEsc = 0;
    bool open = false;
    wxString first;

private:
    wxTimer timer;
};

#ifdef __WINDOWS__
constexpr int kMenuKey = WXK_WINDOWS_MENU;
#else
constexpr int kMenuKey = WXK_MENU;
#endif

}  // namespace

// The menu key and Shift+F10 open the menu a right click opens, once, on the focused tile and on
// the selected category tab; a right click opens it once too.
TEST_F(ManagedKeyboard, TheMenuKeyAndShiftF10OpenTheMenusOfARightClickOnce) {
    MainFrame& f = Open();
    TileCanvas* page = FindShownIn<TileCanvas>(&f);
    CategoryTabBar* tabs = FindShownIn<CategoryTabBar>(&f);
    ASSERT_TRUE(page && tabs);
    ASSERT_TRUE(guitest::PumpUntil([&] { return page->TileCount() == 2; }));
    const struct {
        const char* name;
        wxWindow* control;
        const char* first;                 // the menu's first item
        std::function<wxPoint()> clickAt;  // where a right click opens it, in screen coordinates
    } controls[] = {
        {"tile", page, "启动", [&] { return page->ClientToScreen(page->TileRect(1).GetPosition() + wxSize(20, 20)); }},
        {"category tab", tabs, "添加分类...",
         [&] { return tabs->ClientToScreen(wxPoint(tabs->FromDIP(20), tabs->GetClientSize().y / 2)); }},
    };
    guitest::RealMouse mouse;
    for (const auto& c : controls) {
        const struct {
            const char* name;
            std::function<void()> input;
        } inputs[] = {
            {"menu key", [] { wxUIActionSimulator().Char(kMenuKey); }},
            {"Shift+F10", [] { wxUIActionSimulator().Char(WXK_F10, wxMOD_SHIFT); }},
            {"right click", [] { wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT); }},
        };
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(c.name) + ", " + input.name);
            ASSERT_TRUE(mouse.MoveTo(input.name == std::string("right click") ? c.clickAt() : PointOffTheWindows()));
            if (c.control == page) page->FocusTile(1);
            ASSERT_TRUE(Activate(f, *c.control));
            MenuWatch watch;
            EXPECT_TRUE(guitest::RepeatInputUntil(
                input.input, [&] { return watch.opened > 0; }, 4000, 10000))
                << "no menu opened";
            EXPECT_TRUE(guitest::PumpUntil([&] { return !watch.open; }));
            EXPECT_TRUE(guitest::PumpQueued(f));
            EXPECT_EQ(watch.opened, 1);
            EXPECT_EQ(watch.first, wxString::FromUTF8(c.first));
        }
    }
}

// A drawn button disabled while it has the focus (删除 as the page's last rule goes) shows no ring,
// then or once Tab has moved the focus on: the window never shows two rings.
TEST_F(ManagedKeyboard, AButtonDisabledWithTheFocusShowsNoRing) {
    MainFrame& f = Open();
    f.SwitchWorkspace(MainFrame::Automation, true);
    wxWindow* button = FindButton(&f, "删除");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(guitest::BringToTop(f));
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(PointOffTheWindows()));  // no hover look in the pictures
    ASSERT_TRUE(Activate(f, *button));
    {  // the question before the deletion: the focus comes back to the button as it closes
        wxDialog question(&f, wxID_ANY, "?");
        question.CallAfter([&] {
            EXPECT_TRUE(guitest::PumpUntil([&] { return question.IsActive(); }));
            question.EndModal(wxID_YES);
        });
        question.ShowModal();
    }
    button->Enable(false);
    ASSERT_TRUE(guitest::PumpPainted(*button));
    const wxImage disabled = guitest::CaptureClientAsDrawn(button);
    ASSERT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_TAB); },
                                          [&] {
                                              wxWindow* focus = wxWindow::FindFocus();
                                              return focus && focus != button;
                                          }));
    ASSERT_TRUE(guitest::PumpQueued(f));
    const wxImage afterTab = guitest::CaptureClientAsDrawn(button);
    const wxImage unfocused = guitest::CaptureClient(button);  // drawn anew, the focus elsewhere
    EXPECT_LT(DifferentPixels(disabled, unfocused), 8) << "disabled with the focus, it shows a ring";
    EXPECT_LT(DifferentPixels(afterTab, unfocused), 8) << "its ring stays after Tab";
}

// The hotkey fields are read-only text, and still Tab stops: Tab from the control before one
// reaches it (in the settings dialog and the app dialog).
TEST_F(ManagedKeyboard, TabReachesEveryHotkeyField) {
    MainFrame& f = Open();
    const auto reachByTab = [](wxDialog& dialog) {
        std::vector<HotkeyCtrl*> fields;
        std::function<void(wxWindow*)> collect = [&](wxWindow* parent) {
            for (wxWindow* child : parent->GetChildren()) {
                if (auto* field = dynamic_cast<HotkeyCtrl*>(child); field && field->IsShownOnScreen()) {
                    fields.push_back(field);
                }
                collect(child);
            }
        };
        collect(&dialog);
        ASSERT_FALSE(fields.empty());
        for (HotkeyCtrl* field : fields) {
            ASSERT_TRUE(Activate(dialog, *field));
            ASSERT_TRUE(PressTabUntilTheFocusLeaves(dialog, *field, wxMOD_SHIFT));
            wxWindow* before = wxWindow::FindFocus();
            ASSERT_TRUE(PressTabUntilTheFocusLeaves(dialog, *before, wxMOD_NONE));
            EXPECT_EQ(wxWindow::FindFocus(), field) << "Tab passes the field by";
        }
    };
    {
        SCOPED_TRACE("settings");
        WalkNextDialog walk([&](wxDialog& shown) { reachByTab(shown); });
        f.Commands().showSettings();
        EXPECT_TRUE(walk.walked);
    }
    {
        SCOPED_TRACE("app dialog");
        const AppEntry entry = apps.List().Value().at(0);
        AppDialog dialog(&f, &entry, categories.List().Value(), 1, {});
        WalkNextDialog walk([&](wxDialog& shown) { reachByTab(shown); });
        guitest::ModalGuard guard(dialog, 110000);
        dialog.ShowModal();
    }
}

// 菜单 opens the app menu from the keyboard too, by Enter and by Space, and the menu stays open.
TEST_F(ManagedKeyboard, EnterAndSpaceOnTheMenuButtonOpenTheAppMenu) {
    MainFrame& f = Open();
    std::vector<wxWindow*> stops;
    CollectStops(&f, stops);
    const auto menuButton = std::find_if(stops.begin(), stops.end(), [](const wxWindow* w) {
        return dynamic_cast<const NavButton*>(w) && w->GetToolTipText().StartsWith(wxString::FromUTF8("添加应用"));
    });
    ASSERT_NE(menuButton, stops.end());
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(PointOffTheWindows()));
    for (const int key : {WXK_RETURN, WXK_SPACE}) {
        SCOPED_TRACE(key == WXK_RETURN ? "Enter" : "Space");
        ASSERT_TRUE(Activate(f, **menuButton));
        MenuWatch watch;
        EXPECT_TRUE(guitest::RepeatInputUntil([key] { wxUIActionSimulator().Char(key); },
                                              [&] { return watch.opened > 0; }, 4000, 10000))
            << "no menu opened";
        EXPECT_TRUE(guitest::PumpUntil([&] { return !watch.open; }));
        EXPECT_GT(watch.closedByEsc, 0) << "the menu closed by itself";
        EXPECT_EQ(watch.first, wxString::FromUTF8("添加应用..."));
    }
}
