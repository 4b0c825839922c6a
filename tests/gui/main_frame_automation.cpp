// The automation engine in the main window: rule hotkeys run their rules, a failed run reaches
// the status line and the tray balloon, start-up warnings name the rules left inactive, the
// tray's pause item pauses, and the conflict checks know the stored hotkey rules.
#include <memory>

#include <wx/menu.h>

#include "core/hotkey_manager.h"
#include "main_frame_fixture.h"

namespace {

// Runs the main window with hotkey rules from its database and checks what the user gets to see of
// the automation engine. The tests add their rules before Open, because the engine starts with the
// window, then press fake global hotkeys and read the run history, the status line, the balloons
// and the tray menu. Runs come through the event loop, so their results are awaited by pumping
// events. The rule that hides a window gets a fixed window number, and its run is expected to
// fail.
AutomationRule HotkeyRule(const std::string& name, const std::string& hotkey, const std::string& action) {
    AutomationRule rule;
    rule.name = name;
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", hotkey}};
    rule.action_type = action;
    if (action == "hide_window_to_tray") rule.action_config = {{"window", "123456"}};
    return rule;
}

class MainFrameAutomation : public MainFrameTest {
protected:
    int64_t AddRule(const AutomationRule& rule) { return automations.Add(rule).Value(); }
    size_t Runs(int64_t id) { return automations.ListHistory(id, 0).Value().size(); }
    // The menu is built anew and never shown: the command is sent straight to it, with the menu as
    // event object as in a real choice.
    void ChoosePause(MainFrame& f) {
        std::unique_ptr<wxMenu> menu(MainFrameProbe::Tray(f)->CreatePopupMenu());
        wxCommandEvent event(wxEVT_MENU, TrayIcon::kPauseAutomationItem);
        event.SetEventObject(menu.get());
        menu->ProcessEvent(event);
        wxTheApp->ProcessPendingEvents();  // the menu's command runs after the menu
    }
    // Reads the mark from a newly built menu, so it reflects the state at the time of the call.
    bool PauseChecked(MainFrame& f) {
        std::unique_ptr<wxMenu> menu(MainFrameProbe::Tray(f)->CreatePopupMenu());
        return menu->IsChecked(TrayIcon::kPauseAutomationItem);
    }
};

TEST_F(MainFrameAutomation, RuleHotkeysRunTheirRulesUntilPausedFromTheTray) {
    const int64_t show = AddRule(HotkeyRule("显示", "3,82", "show_main"));
    const int64_t hide = AddRule(HotkeyRule("隐藏", "3,72", "hide_window_to_tray"));
    MainFrame& f = Open(true);
    ASSERT_FALSE(f.IsShown());

    // A rule's hotkey is registered under kRuleHotkeyIdBase plus the rule's id, so the id returned
    // by AddRule finds it.
    ASSERT_TRUE(fake_platform::PressGlobalHotkey(kRuleHotkeyIdBase + static_cast<int>(show)));
    EXPECT_TRUE(guitest::PumpUntil([&] { return Runs(show) == 1 && f.IsShown(); }));

    ASSERT_TRUE(fake_platform::PressGlobalHotkey(kRuleHotkeyIdBase + static_cast<int>(hide)));
    ASSERT_TRUE(guitest::PumpUntil([&] { return Runs(hide) == 1; }));
    EXPECT_TRUE(MainFrameProbe::Status(f).StartsWith(U("自动化执行失败："))) << MainFrameProbe::Status(f);
    ASSERT_FALSE(fake_platform::Balloons().empty());
    EXPECT_EQ(fake_platform::Balloons().back().title, "自动化执行失败");
    EXPECT_EQ(fake_platform::Balloons().back().text.rfind("规则「隐藏」：", 0), 0u);

    EXPECT_FALSE(PauseChecked(f));
    ChoosePause(f);
    EXPECT_TRUE(MainFrameProbe::Engine(f)->IsPaused());
    EXPECT_TRUE(PauseChecked(f));
    EXPECT_EQ(MainFrameProbe::Status(f), U("自动化已暂停"));
    // Pausing leaves the hotkey registered, so the press itself succeeds; only the run is held
    // back, and the history stays at the one run from before.
    ASSERT_TRUE(fake_platform::PressGlobalHotkey(kRuleHotkeyIdBase + static_cast<int>(show)));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Runs(show), 1u);

    ChoosePause(f);
    EXPECT_FALSE(MainFrameProbe::Engine(f)->IsPaused());
    EXPECT_EQ(MainFrameProbe::Status(f), U("自动化已恢复"));
    EXPECT_EQ(fake_platform::GlobalHotkeys().registered.count(kRuleHotkeyIdBase + static_cast<int>(show)), 1u);

    Close();
    EXPECT_TRUE(fake_platform::GlobalHotkeys().registered.empty());
}

TEST_F(MainFrameAutomation, ResumingFromTheTrayNamesTheRulesItLeftInactive) {
    AddRule(HotkeyRule("甲", "3,65", "show_main"));
    // Both rules ask for 3,65. The first one added gets it, so 乙 fails to register and is named
    // again on resuming.
    AddRule(HotkeyRule("乙", "3,65", "show_main"));
    MainFrame& f = Open(true);
    ChoosePause(f);
    EXPECT_EQ(MainFrameProbe::Status(f), U("自动化已暂停"));
    ChoosePause(f);
    EXPECT_FALSE(MainFrameProbe::Engine(f)->IsPaused());
    EXPECT_EQ(MainFrameProbe::Status(f),
              U("自动化已恢复，以下规则未能启动：规则「乙」的快捷键注册失败，可能已被占用。"));
}

TEST_F(MainFrameAutomation, StartupWarningsNameInactiveRulesAndChecksKnowRuleHotkeys) {
    const int64_t first = AddRule(HotkeyRule("甲", "3,65", "show_main"));
    AddRule(HotkeyRule("乙", "3,65", "show_main"));
    MainFrame& f = Open(true);
    EXPECT_TRUE(MainFrameProbe::StartupMessage(f).EndsWith(U("\n- 规则「乙」的快捷键注册失败，可能已被占用。")))
        << MainFrameProbe::StartupMessage(f);

    const Hotkey taken{3, 65};
    const wxString byRule = U("快捷键 Ctrl+Alt+A 已被自动化规则「甲」使用。");
    EXPECT_EQ(f.Hotkeys().CheckAppHotkey(taken, 0), byRule);
    EXPECT_EQ(f.Hotkeys().CheckShowWindowHotkey(taken), byRule);
    EXPECT_EQ(f.Hotkeys().CheckNotesHotkey(taken), byRule);
    EXPECT_EQ(f.Hotkeys().CheckRuleHotkey(taken, 0), byRule);
    // Passing a rule's id leaves that rule out of the comparison. Without 甲 the check meets 乙,
    // whose registration failed, so stored rules count here, not registered ones.
    EXPECT_EQ(f.Hotkeys().CheckRuleHotkey(taken, first).Contains(U("「乙」")), true);
    // Key code 0 means that no key was chosen; modifiers alone are not a hotkey.
    EXPECT_EQ(f.Hotkeys().CheckRuleHotkey(Hotkey{3, 0}, first), U("请设置快捷键。"));
    EXPECT_EQ(f.Hotkeys().CheckRuleHotkey(Hotkey{3, 32}, first), U("快捷键 Ctrl+Alt+Space 已用于显示主窗口。"));
}

}  // namespace
