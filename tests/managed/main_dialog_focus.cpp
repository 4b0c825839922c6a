// The main window under a window manager (openbox with a notification area, or wine's desktop):
// after each kind of dialog the program opens, closed with the keyboard, the window is active
// again with the focus where it was, so the next key press works without a click.
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "core/wx_text.h"
#include "gui_test.h"
#include "main_window_stores.h"
#include "managed_probes.h"
#include "platform/foreground.h"
#include "ui/automation/advanced_dialog.h"
#include "ui/automation/rule_editor_dialog.h"
#include "ui/kit/card_button.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/main/app_dialog.h"
#include "ui/main/apps_editor.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame.h"
#include "ui/notes/note_dialogs.h"
#include "ui/notes/version_list_box.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/tab_strip.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

// The history dialog's list and restore button (this binary's own probe, a friend of the dialog).
struct NoteDialogsProbe {
    static VersionListBox& List(NoteHistoryDialog& d) { return *d.list_; }
    static wxWindow& RestoreButton(NoteHistoryDialog& d) { return *d.restore_; }
};

namespace {

class ManagedMainWindow : public ::testing::Test, protected MainWindowStores {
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

    // Runs open (which shows a dialog and returns once it has closed) and presses key on the
    // keyboard until it has returned.
    static bool CloseWithKey(wxWindow& from, int key, const std::function<void()>& open) {
        bool closed = false;
        wxTimer press;
        press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!closed) wxUIActionSimulator().Char(key);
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
    template <typename Field>
    static bool TypeInto(Field& field, char letter) {
        return guitest::RepeatInputUntil([letter] { wxUIActionSimulator().Char(letter); },
                                         [&] { return field.GetValue().Contains(wxString(letter)); }, 3000, 20000);
    }

    std::unique_ptr<MainFrame> frame;
};

// The sidebar's 设置, found by its tooltip; null when there is none.
wxWindow* SettingsButton(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->GetToolTipText() == U("打开设置")) return child;
        if (wxWindow* found = SettingsButton(*child)) return found;
    }
    return nullptr;
}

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

    // Esc cancels; the question has no cancel button on Windows, Enter gives its default answer 否.
    const struct {
        const char* name;
        int key;
        std::function<void()> open;
    } dialogs[] = {
        {"app dialog", WXK_ESCAPE, [&] { AppsPanelProbe::EditApp(editor, entry); }},
        {"question box", WXK_RETURN, [&] { AppsPanelProbe::DeleteApp(editor, entry); }},
        {"settings dialog", WXK_ESCAPE, [&] { f.Commands().showSettings(); }},
        {"category-name prompt", WXK_ESCAPE, [&] { editor.AddCategory(); }},
    };
    char letter = 'a';
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        search->ChangeValue(wxString());
        ASSERT_TRUE(Activate(f, *search));
        ASSERT_TRUE(CloseWithKey(f, dialog.key, dialog.open)) << "the dialog did not close";
        EXPECT_TRUE(TypeInto(*search, letter)) << "the keys reach nothing after the dialog";
        EXPECT_TRUE(f.IsActive());
        ++letter;
    }
    EXPECT_EQ(apps.List().Value().size(), 1u) << "the question's default answer deleted the app";
}

namespace {

// Runs steps inside the modal loop of the next dialog of type T that opens, then cancels it, or
// with closingKey, presses that key until the dialog has ended (from the dialog's own loop: on
// Windows only the running loop may end). Answers every message box with the Enter key, as a
// user would, and keeps its text.
template <typename T>
class DriveByKeyboard : public wxModalDialogHook {
public:
    explicit DriveByKeyboard(std::function<void(T&)> steps, int closingKey = 0)
        : steps(std::move(steps)), closingKey(closingKey) {
        press.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (boxOpen) wxUIActionSimulator().Char(WXK_RETURN);
            else if (closing) wxUIActionSimulator().Char(this->closingKey);
        });
        press.Start(400);
        Register();
    }
    ~DriveByKeyboard() override { Unregister(); }

    std::vector<wxString> boxes;  // the texts of the boxes shown, once closed
    bool boxOpen = false;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            boxOpen = true;
            opened = box->GetMessage();
        } else if (auto* typed = dynamic_cast<T*>(dialog); typed && !driven) {
            shown = typed;
            driven = true;
            typed->CallAfter([this, typed] {
                steps(*typed);
                if (this->closingKey != 0) closing = true;
                else if (typed->IsModal() && typed->IsShown()) typed->EndModal(wxID_CANCEL);
            });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == shown) closing = false;
        if (dynamic_cast<wxMessageDialog*>(dialog)) {
            boxOpen = false;
            boxes.push_back(opened);
        }
    }

private:
    std::function<void(T&)> steps;
    int closingKey;
    bool closing = false;
    wxDialog* shown = nullptr;
    bool driven = false;
    wxString opened;
    wxTimer press;
};

// The text fields inside window, in the order they were made.
std::vector<wxTextCtrl*> TextFieldsOf(wxWindow& window) {
    std::vector<wxTextCtrl*> fields;
    for (wxWindow* child : window.GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) fields.push_back(text);
        const std::vector<wxTextCtrl*> inner = TextFieldsOf(*child);
        fields.insert(fields.end(), inner.begin(), inner.end());
    }
    return fields;
}

// Presses Enter until the dialog has shown as many boxes as wanted or has ended.
bool PressEnterUntil(wxDialog& dialog, const std::vector<wxString>& boxes, size_t wanted) {
    return guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_RETURN); },
                                     [&] { return boxes.size() >= wanted || !dialog.IsModal(); });
}

}  // namespace

// A shown main window is the active one with the keys in its search field, without a click: at
// the first start, and at every show while another window of the desktop is active.
TEST_F(ManagedMainWindow, AShownWindowIsActiveAndItsSearchFieldTakesTheKeys) {
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
    auto* search = dynamic_cast<wxSearchCtrl*>(f.FindWindow("searchCtrl"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(guitest::PumpUntil([&] { return f.IsActive(); })) << "not active at the first start";
    EXPECT_TRUE(TypeInto(*search, 'a')) << "the keys reach nothing at the first start";

    wxFrame other(nullptr, wxID_ANY, "other");
    auto* otherField = new wxTextCtrl(&other, wxID_ANY);
    other.Show();
    for (const char letter : {'b', 'c'}) {
        SCOPED_TRACE(letter);
        search->ChangeValue(wxString());
        f.Close();  // to the tray
        ASSERT_TRUE(guitest::PumpUntil([&] { return !f.IsShown(); }));
        ASSERT_TRUE(Activate(other, *otherField));
        f.ShowMainWindow();
        EXPECT_TRUE(guitest::PumpUntil([&] { return f.IsActive(); })) << "not active after the show";
        EXPECT_TRUE(TypeInto(*search, letter)) << "the keys reach nothing after the show";
        EXPECT_EQ(otherField->GetValue(), wxString());
    }
}

// The settings dialog opens with the focus on its tab strip, so the first Esc closes it (in a
// hotkey field Esc would clear the field), on every page it can open on.
TEST_F(ManagedMainWindow, EscOnOpeningTheSettingsClosesThem) {
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(settings.Set("settings_tab", std::to_string(tab)).Ok());
        wxString firstStop;
        // Esc is pressed until the dialog has closed, once it had the focus on its tab strip;
        // anywhere else the test closes it (a hotkey field would take every Esc).
        DriveByKeyboard<SettingsDialog> drive(
            [&](SettingsDialog& shown) {
                ASSERT_TRUE(guitest::PumpUntil([&] {
                    wxWindow* focus = wxWindow::FindFocus();
                    return focus && wxGetTopLevelParent(focus) == &shown;
                })) << "the dialog has no focus";
                wxWindow* focus = wxWindow::FindFocus();
                firstStop = dynamic_cast<TabStrip*>(focus) ? wxString("TabStrip")
                                                           : wxString(focus->GetClassInfo()->GetClassName());
                if (firstStop != "TabStrip") shown.EndModal(wxID_CANCEL);
            },
            WXK_ESCAPE);
        wxWindow* settingsButton = SettingsButton(f);
        ASSERT_NE(settingsButton, nullptr);
        ASSERT_TRUE(Activate(f, *settingsButton));
        // Opened by the keyboard, with Enter or Space on the sidebar's 设置.
        const int key = tab == 1 ? WXK_SPACE : WXK_RETURN;
        ASSERT_TRUE(
            guitest::RepeatInputUntil([key] { wxUIActionSimulator().Char(key); }, [&] { return !firstStop.empty(); }));
        EXPECT_EQ(firstStop, "TabStrip");
    }
}

// Enter in a single-line field, and in the hotkey field, saves the app dialog.
TEST_F(ManagedMainWindow, EnterInTheAppDialogsFieldsSaves) {
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
    for (const char* field : {"nameText", "hotkeyField"}) {
        SCOPED_TRACE(field);
        const wxString target = programDir.Dir().File(wxString(field) + ".exe");
        wxFFile(target, "w").Write("x");
        DriveByKeyboard<AppDialog> drive(
            [&](AppDialog& dialog) {
                dynamic_cast<wxTextCtrl*>(dialog.FindWindow("targetText"))->SetValue(target);
                ASSERT_TRUE(Activate(dialog, *dialog.FindWindow(field)));
            },
            WXK_RETURN);
        AppsPanelProbe::AddApp(f.AppsWorkspace().Editor());
        EXPECT_EQ(drive.boxes, std::vector<wxString>());
        bool stored = false;
        for (const AppEntry& e : apps.List().Value()) stored = stored || U(e.target) == target;
        EXPECT_TRUE(stored) << "Enter saved nothing";
    }
}

// After a refusal, closed with Enter, the keys go to the field it named: the app dialog's target,
// the rule editor's name and a required field of the action's form.
TEST_F(ManagedMainWindow, AfterARefusalTheKeysGoToTheFieldItNames) {
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
    {
        DriveByKeyboard<AppDialog> drive([&](AppDialog& dialog) {
            auto* target = dynamic_cast<wxTextCtrl*>(dialog.FindWindow("targetText"));
            ASSERT_TRUE(Activate(dialog, *dialog.FindWindow("nameText")));
            ASSERT_TRUE(PressEnterUntil(dialog, drive.boxes, 1));
            ASSERT_EQ(drive.boxes, std::vector<wxString>{U("请选择目标文件或文件夹。")});
            EXPECT_TRUE(TypeInto(*target, 'x'));
        });
        AppsPanelProbe::AddApp(f.AppsWorkspace().Editor());
    }

    AutomationRule rule;
    rule.trigger_config = {{"hotkey", "3,82"}};  // Ctrl+Alt+R
    rule.action_type = "show_notification";
    const struct {
        const char* name;
        const char* refusal;
        int field;  // 0 the name, 1 the action form's 内容
    } cases[] = {{"", "请输入规则名称。", 0}, {"r", "请填写「内容」。", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        rule.name = c.name;
        AutomationRuleDialog dialog(&f, &rule, {}, ActionContext());
        DriveByKeyboard<AutomationRuleDialog> drive([&](AutomationRuleDialog& shown) {
            const std::vector<wxTextCtrl*> fields = TextFieldsOf(shown);  // the name first, the multi-line 内容 last
            ASSERT_GE(fields.size(), 2u);
            ASSERT_TRUE(fields.back()->IsMultiLine());
            ASSERT_TRUE(Activate(shown, *fields.front()));
            ASSERT_TRUE(PressEnterUntil(shown, drive.boxes, 1));
            ASSERT_EQ(drive.boxes, std::vector<wxString>{U(c.refusal)});
            wxTextCtrl* named = c.field == 0 ? fields.front() : fields.back();
            EXPECT_TRUE(TypeInto(*named, 'x'));
        });
        dialog.ShowModal();
    }

    // The time window with only its start filled (with no valid time either): the keys go to the
    // empty end, which the refusal names.
    AutomationAdvancedDialog advanced(&f, rule);
    DriveByKeyboard<AutomationAdvancedDialog> drive([&](AutomationAdvancedDialog& shown) {
        const std::vector<wxTextCtrl*> fields = TextFieldsOf(shown);  // the start, then the end
        ASSERT_EQ(fields.size(), 2u);
        fields[0]->ChangeValue("8:30");
        ASSERT_TRUE(Activate(shown, *fields[0]));
        ASSERT_TRUE(PressEnterUntil(shown, drive.boxes, 1));
        ASSERT_EQ(drive.boxes, std::vector<wxString>{U("时间段需要同时填写开始和结束时间，或都留空。")});
        EXPECT_TRUE(TypeInto(*fields[1], '1'));
        EXPECT_EQ(fields[0]->GetValue(), "8:30");
    });
    advanced.ShowModal();
}

// In the version history Tab goes from the list straight to 恢复此版本, past the read-only views,
// and Enter on a chosen version asks to restore it (answered 否 here: the dialog stays open).
TEST_F(ManagedMainWindow, TheVersionHistoryRestoresFromTheListByKeyboard) {
    const Result<Note> note = notes.Create("v1", "one", "", false);
    ASSERT_TRUE(note.Ok());
    ASSERT_TRUE(notes.Update(note.Value().id, "v2", "two", "", false).Ok());
    ASSERT_TRUE(notes.Update(note.Value().id, "v3", "three", "", false).Ok());
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));

    NoteHistoryDialog dialog(&f, notes, note.Value().id, "v3");
    DriveByKeyboard<NoteHistoryDialog> drive([&](NoteHistoryDialog& shown) {
        VersionListBox& list = NoteDialogsProbe::List(shown);
        ASSERT_TRUE(Activate(shown, list));
        ASSERT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_DOWN); },
                                              [&] { return list.GetSelection() >= 1; }));
        ASSERT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_TAB); },
                                              [&] { return wxWindow::FindFocus() != &list; }));
        EXPECT_EQ(wxWindow::FindFocus(), &NoteDialogsProbe::RestoreButton(shown))
            << "Tab stopped before 恢复此版本, at a "
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : wxT("nothing"));

        ASSERT_TRUE(Activate(shown, list));
        const int version = list.GetSelection() == 1 ? 2 : 1;
        ASSERT_TRUE(PressEnterUntil(shown, drive.boxes, 1)) << "Enter in the list asked nothing";
        EXPECT_EQ(drive.boxes,
                  std::vector<wxString>{wxString::Format(
                      U("确定把版本 v%d 恢复为当前版本吗？\n\n当前内容会先保存为新版本，恢复操作也会生成一个新版本。"),
                      version)});
        EXPECT_TRUE(shown.IsModal());
    });
    dialog.ShowModal();
    EXPECT_FALSE(dialog.SelectedVersion());
}

#ifdef __WXGTK__
namespace {

// Whether GTK shows a tooltip window now.
bool TooltipShown() {
    bool shown = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
        auto* window = GTK_WINDOW(w->data);
        if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            gtk_widget_get_mapped(GTK_WIDGET(window)))
            shown = true;
    }
    g_list_free(windows);
    return shown;
}

// Runs check inside the modal loop of the next dialog of type T, then cancels it.
template <typename T>
class InsideDialog : public wxModalDialogHook {
public:
    explicit InsideDialog(std::function<void()> check) : check(std::move(check)) { Register(); }
    ~InsideDialog() override { Unregister(); }
    bool ran = false;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* typed = dynamic_cast<T*>(dialog); typed && !ran) {
            ran = true;
            typed->CallAfter([this, typed] {
                check();
                typed->EndModal(wxID_CANCEL);
            });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void()> check;
};

}  // namespace

// The sidebar button's tooltip goes when its click opens a dialog: the pointer that stays on the
// button under the dialog moves no more, and the tooltip would stay over the main window.
TEST_F(ManagedMainWindow, ASidebarTooltipGoesWhenItsButtonOpensADialog) {
    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
    wxWindow* settingsButton = SettingsButton(f);
    ASSERT_NE(settingsButton, nullptr);
    ASSERT_TRUE(guitest::BringToTop(f));
    guitest::RealMouse mouse;
    const wxPoint centre = settingsButton->GetScreenRect().GetPosition() + settingsButton->GetSize() / 2;
    int step = 0;
    ASSERT_TRUE(guitest::RepeatInputUntil([&] { mouse.MoveTo(centre + wxPoint(step++ % 3, 0)); }, TooltipShown))
        << "no tooltip over the button";
    bool hidden = false;
    InsideDialog<SettingsDialog> inside([&] {
        guitest::RunLoopFor(3000);
        hidden = !TooltipShown();
    });
    ASSERT_TRUE(mouse.Click());
    ASSERT_TRUE(guitest::PumpUntil([&] { return inside.ran; }));
    ASSERT_TRUE(guitest::PumpQueued(f));
    EXPECT_TRUE(hidden) << "the tooltip stayed while the dialog was open";
}
#endif

// Under the window manager, a dialog opened from the main window away from the screen's centre
// is shown centred on it, every time it is opened.
TEST_F(ManagedMainWindow, DialogsOpenCentredOnTheMainWindow) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    const int placed[] = {area.x + area.width / 3, area.y + area.height / 4, area.width * 2 / 3, area.height * 3 / 4};
    const char* keys[] = {"main_window_x", "main_window_y", "main_window_width", "main_window_height"};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(settings.Set(keys[i], std::to_string(placed[i])));
    MainFrame& f = Open();
    ASSERT_TRUE(
        guitest::PumpUntil([&] { return f.IsShownOnScreen() && f.GetScreenRect().x >= area.x + area.width / 4; }));
    wxWindow* page = f.FindWindow("panel");
    ASSERT_NE(page, nullptr);
    // Centred within a few pixels (the frame's decorations may differ from the dialog's).
    const auto centred = [&](const wxRect& shown) {
        const wxRect owner = f.GetScreenRect();
        const wxPoint offset = shown.GetPosition() + shown.GetSize() / 2 - owner.GetPosition() - owner.GetSize() / 2;
        return std::abs(offset.x) <= f.FromDIP(16) && std::abs(offset.y) <= f.FromDIP(40);
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        NoteTrashDialog dialog(page, notes);
        bool placed = false;
        dialog.CallAfter([&] {
            placed = guitest::PumpUntil([&] { return dialog.IsShownOnScreen() && centred(dialog.GetScreenRect()); });
            dialog.EndModal(wxID_CANCEL);
        });
        dialog.ShowModal();
        const wxRect shown = dialog.GetScreenRect();
        EXPECT_TRUE(placed) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    }
}
