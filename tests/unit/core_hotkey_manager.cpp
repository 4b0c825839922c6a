/*
 * Exercises the manager that registers hotkeys with the system under numeric ids, using a fake
 * window in place of the real one. The manager reaches the window through two callbacks, and
 * FakeWindow answers them from its own map, so a test can compare what the manager reports with
 * what the "system" holds. The main window and the notes have fixed ids, while apps and rules get
 * theirs by adding their number to the base of a separate range. A window must be declared before
 * its manager, because the manager's destructor still calls back into it.
 */
#include "core/hotkey_manager.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stands in for the main window: holds what the "system" has registered, refuses the
// combinations a test marks as taken, and logs every call.
struct FakeWindow {
    std::map<int, Hotkey> registered;
    // Pairs of modifiers and key, refused under any id. What the window itself has registered is
    // not added, so the fake lets two ids hold the same combination.
    std::set<std::pair<int, int>> taken;
    std::vector<std::string> calls;
    // Stays true once a single call has come in with wxLog enabled, so one check at the end covers
    // the whole test.
    bool loggingWasOn = false;

    // Both callbacks keep a plain pointer to this window, so it must stay where it is for as long
    // as the manager lives.
    HotkeyRegistrar Registrar() {
        return {[this](int id, int modifiers, int key) {
                    loggingWasOn = loggingWasOn || wxLog::IsEnabled();
                    // Noted before the refusal check, so a refused attempt shows up in the list as
                    // well.
                    calls.push_back("register " + std::to_string(id));
                    if (taken.count({modifiers, key}) != 0) return false;
                    registered[id] = Hotkey{modifiers, key};
                    return true;
                },
                [this](int id) {
                    loggingWasOn = loggingWasOn || wxLog::IsEnabled();
                    calls.push_back("unregister " + std::to_string(id));
                    registered.erase(id);
                }};
    }
};

constexpr Hotkey kCtrlAltSpace{3, 32};
constexpr Hotkey kCtrlAltN{3, 78};
constexpr Hotkey kCtrlA{2, 65};
// Key 0 alone marks "no hotkey"; the modifiers are set to show that they do not matter.
constexpr Hotkey kNone{3, 0};

TEST(HotkeyManager, ReRegisteringReplacesTheCombinationUnderTheSameId) {
    FakeWindow window;
    HotkeyManager manager(window.Registrar());
    EXPECT_TRUE(manager.RegisterMainWindowHotkey(kCtrlAltSpace));
    EXPECT_TRUE(manager.RegisterMainWindowHotkey(kCtrlAltN));
    // The fake would simply overwrite an id that is still held, so the final map cannot prove the
    // release in between. The order of calls does.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"register 1", "unregister 1", "register 1"}));
    EXPECT_EQ(window.registered.at(kMainWindowHotkeyId), kCtrlAltN);
    EXPECT_FALSE(window.loggingWasOn);  // a refusal must not reach the user as a log box
}

TEST(HotkeyManager, KeyZeroSwitchesTheHotkeyOff) {
    FakeWindow window;
    HotkeyManager manager(window.Registrar());
    ASSERT_TRUE(manager.RegisterNotesHotkey(kCtrlAltN));
    // Switching off counts as success, although nothing is registered afterwards.
    EXPECT_TRUE(manager.RegisterNotesHotkey(kNone));
    EXPECT_EQ(window.registered.count(kNotesHotkeyId), 0u);
    ASSERT_TRUE(manager.RegisterAppHotkey(7, kCtrlA));
    EXPECT_TRUE(manager.RegisterAppHotkey(7, kNone));
    EXPECT_TRUE(window.registered.empty());
    // App 7 had the id 1000 + 7. The manager must forget the owner too, not just release the key.
    EXPECT_FALSE(manager.AppForHotkeyId(1007));
}

TEST(HotkeyManager, ARefusedCombinationLeavesTheOwnerWithoutAnyHotkey) {
    FakeWindow window;
    window.taken.insert({kCtrlAltN.modifiers, kCtrlAltN.key});
    HotkeyManager manager(window.Registrar());

    ASSERT_TRUE(manager.RegisterMainWindowHotkey(kCtrlAltSpace));
    // The old combination is released before the new one is tried, so after a refusal neither is
    // held.
    EXPECT_FALSE(manager.RegisterMainWindowHotkey(kCtrlAltN));
    EXPECT_TRUE(window.registered.empty());
    manager.UnregisterMainWindowHotkey();  // the flag went with the old registration
    // The refused attempt is still the last call: a needless release would have added "unregister
    // 1" behind it.
    EXPECT_EQ(window.calls.back(), "register 1");

    ASSERT_TRUE(manager.RegisterAppHotkey(3, kCtrlA));
    EXPECT_FALSE(manager.RegisterAppHotkey(3, kCtrlAltN));
    EXPECT_TRUE(window.registered.empty());
    EXPECT_FALSE(manager.AppForHotkeyId(1003));
}

// Apps get 1000 + owner and rules 20000 + owner. App 19000 gives 20000, the last id before the
// rules; app 19001 would give 20001, which belongs to rule 1, and is refused. Rule ids end at
// 49151, so 29151 is the highest rule. Owners start at 1.
TEST(HotkeyManager, OwnerIdsMapToTheirOwnRangeOnly) {
    struct Case {
        bool rule;
        int64_t owner;
        bool accepted;
        int hotkeyId;
    };
    const Case cases[] = {
        {false, 5, true, 1005},       {false, 1, true, 1001},
        {false, 19000, true, 20000},  {false, 19001, false, 0},
        {false, 0, false, 0},         {false, -4, false, 0},
        {true, 5, true, 20005},       {true, 1, true, 20001},
        {true, 29151, true, 49151},   {true, 29152, false, 0},
        {true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.rule ? "rule " : "app ") + std::to_string(c.owner));
        FakeWindow window;
        HotkeyManager manager(window.Registrar());
        const bool ok = c.rule ? manager.RegisterRuleHotkey(c.owner, kCtrlA)
                               : manager.RegisterAppHotkey(c.owner, kCtrlA);
        EXPECT_EQ(ok, c.accepted);
        if (!c.accepted) {
            // An owner outside the range is refused before the system is asked.
            EXPECT_TRUE(window.calls.empty());
            continue;
        }
        EXPECT_EQ(window.registered.count(c.hotkeyId), 1u);
        const auto app = manager.AppForHotkeyId(c.hotkeyId);
        const auto rule = manager.RuleForHotkeyId(c.hotkeyId);
        // The two lookups exclude each other: the one for the other kind of owner must come back
        // empty.
        EXPECT_EQ(app, c.rule ? std::nullopt : std::optional<int64_t>(c.owner));
        EXPECT_EQ(rule, c.rule ? std::optional<int64_t>(c.owner) : std::nullopt);
    }
}

TEST(HotkeyManager, TheFixedIdsBelongToNoAppOrRule) {
    FakeWindow window;
    HotkeyManager manager(window.Registrar());
    manager.RegisterMainWindowHotkey(kCtrlAltSpace);
    manager.RegisterNotesHotkey(kCtrlAltN);
    // 1005 and 20005 lie inside the ranges but were not registered, so a lookup has to go by what
    // is registered and not by subtracting the base.
    for (int id : {kMainWindowHotkeyId, kNotesHotkeyId, 1005, 20005}) {
        EXPECT_FALSE(manager.AppForHotkeyId(id)) << id;
        EXPECT_FALSE(manager.RuleForHotkeyId(id)) << id;
    }
}

TEST(HotkeyManager, RuleHotkeysGoTogetherAndAppHotkeysStay) {
    FakeWindow window;
    HotkeyManager manager(window.Registrar());
    manager.RegisterAppHotkey(4, kCtrlA);
    manager.RegisterRuleHotkey(1, Hotkey{2, 66});
    manager.RegisterRuleHotkey(2, Hotkey{2, 67});

    manager.UnregisterRuleHotkeys();
    EXPECT_FALSE(manager.RuleForHotkeyId(20001));
    EXPECT_FALSE(manager.RuleForHotkeyId(20002));
    EXPECT_EQ(manager.AppForHotkeyId(1004), 4);
    EXPECT_EQ(window.registered.size(), 1u);

    manager.UnregisterAppHotkey(4);
    manager.UnregisterAppHotkey(4);  // not registered any more: nothing happens
    EXPECT_TRUE(window.registered.empty());
    // The second release of app 4 stops in the manager and does not reach the system.
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "unregister 1004"), 1);
}

TEST(HotkeyManager, UnregisterAllAndTheDestructorReleaseEverything) {
    FakeWindow window;
    {
        HotkeyManager manager(window.Registrar());
        manager.RegisterMainWindowHotkey(kCtrlAltSpace);
        manager.RegisterNotesHotkey(kCtrlAltN);
        manager.RegisterAppHotkey(9, kCtrlA);
        manager.RegisterRuleHotkey(9, Hotkey{2, 66});
        manager.UnregisterAll();
        EXPECT_TRUE(window.registered.empty());
        EXPECT_FALSE(manager.AppForHotkeyId(1009));
        EXPECT_FALSE(manager.RuleForHotkeyId(20009));
        // Shows that the manager still works after UnregisterAll, and leaves one hotkey for the
        // destructor to release at the end of this block.
        manager.RegisterAppHotkey(10, kCtrlA);
    }
    EXPECT_TRUE(window.registered.empty());
    EXPECT_FALSE(window.loggingWasOn);
}

TEST(HotkeyManager, WithoutAWindowNothingIsRegistered) {
    // A registrar without callbacks: the manager has to notice this before it calls one.
    // Registering then fails, but switching off still succeeds, as there is nothing to ask the
    // system for.
    HotkeyManager manager(HotkeyRegistrar{});
    EXPECT_FALSE(manager.RegisterMainWindowHotkey(kCtrlAltSpace));
    EXPECT_TRUE(manager.RegisterNotesHotkey(kNone));
    EXPECT_FALSE(manager.RegisterAppHotkey(1, kCtrlA));
    EXPECT_FALSE(manager.RegisterRuleHotkey(1, kCtrlA));
    EXPECT_FALSE(manager.AppForHotkeyId(1001));
    manager.UnregisterAll();
}

}  // namespace

namespace {

// Suspensions are counted, so two calls of Suspend need two of Resume before the hotkeys return.
// Meanwhile the manager remembers what was held, and changes made in between apply to that memory.
TEST(HotkeyManager, ASuspensionGivesEveryHotkeyBackAndTheResumeTakesThemAgain) {
    FakeWindow window;
    HotkeyManager manager(window.Registrar());
    ASSERT_TRUE(manager.RegisterMainWindowHotkey(kCtrlAltSpace));
    ASSERT_TRUE(manager.RegisterNotesHotkey(kCtrlAltN));
    ASSERT_TRUE(manager.RegisterAppHotkey(7, kCtrlA));
    // A copy, since the suspension below empties the window's map.
    const std::map<int, Hotkey> all = window.registered;

    manager.Suspend();
    manager.Suspend();  // nested: the inner resume gives nothing back yet
    EXPECT_TRUE(window.registered.empty());
    manager.Resume();
    EXPECT_TRUE(window.registered.empty());
    // Changes in between count: the notes hotkey goes, app 8 comes (and holds at once).
    manager.UnregisterNotesHotkey();
    ASSERT_TRUE(manager.RegisterAppHotkey(8, Hotkey{2, 66}));
    EXPECT_EQ(window.registered.size(), 1u);
    // The main-window combination was taken by another program meanwhile: it stays off.
    window.taken.insert({kCtrlAltSpace.modifiers, kCtrlAltSpace.key});
    // The last open suspension ends here. App 7 comes back and app 8 is still held, while the
    // notes hotkey was dropped and the main window's is refused, which leaves 1007 and 1008.
    manager.Resume();
    std::map<int, Hotkey> expected = all;
    expected.erase(kNotesHotkeyId);
    expected.erase(kMainWindowHotkeyId);
    expected[kAppHotkeyIdBase + 8] = Hotkey{2, 66};
    EXPECT_EQ(window.registered, expected);
    manager.Resume();  // one too many: nothing happens
    EXPECT_EQ(window.registered, expected);
    EXPECT_FALSE(window.loggingWasOn);

    // A suspended hotkey unregistered for good is not given back to the system twice.
    manager.Suspend();
    // Cleared after Suspend, so its own releases are not counted against UnregisterAll.
    window.calls.clear();
    manager.UnregisterAll();
    // Passes with no calls at all, or with releases of id 1 alone. A release of 1007 or 1008 would
    // be the second one for that id.
    EXPECT_TRUE(std::none_of(window.calls.begin(), window.calls.end(),
                             [](const std::string& call) { return call != "unregister 1"; }))
        << "only the main-window id, which the system no longer held, may be asked for again";
    // UnregisterAll also wiped what was to be restored, so this resume brings nothing back.
    manager.Resume();
    EXPECT_TRUE(window.registered.empty());
}

}  // namespace
