// The main window under a window manager (openbox with a notification area, or wine's desktop):
// after each kind of dialog the program opens, closed with the keyboard, the window is active
// again with the focus where it was, so the next key press works without a click.
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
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
#include "platform/foreground.h"
#include "ui/automation/rule_editor_dialog.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/main/app_dialog.h"
#include "ui/main/apps_editor.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame.h"

// The editing steps the tile menu runs (this binary's own probe, a friend of the editor).
struct AppsPanelProbe {
    static void AddApp(AppsEditor& editor) { editor.AddApp(); }
    static void EditApp(AppsEditor& editor, const AppEntry& e) { editor.EditApp(e); }
    static void DeleteApp(AppsEditor& editor, const AppEntry& e) { editor.DeleteApp(e); }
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
        {"settings dialog", WXK_ESCAPE, [&] { f.ShowSettings(); }},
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

// Presses Enter until the dialog has shown as many boxes as wanted or has ended.
bool PressEnterUntil(wxDialog& dialog, const std::vector<wxString>& boxes, size_t wanted) {
    return guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_RETURN); },
                                     [&] { return boxes.size() >= wanted || !dialog.IsModal(); });
}

}  // namespace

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
        std::vector<wxTextCtrl*> fields;  // the name first, the multi-line 内容 last
        DriveByKeyboard<AutomationRuleDialog> drive([&](AutomationRuleDialog& shown) {
            std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
                for (wxWindow* child : w->GetChildren()) {
                    if (auto* text = dynamic_cast<wxTextCtrl*>(child)) fields.push_back(text);
                    collect(child);
                }
            };
            collect(&shown);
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
}
