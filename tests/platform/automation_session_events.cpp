// Session events from logind reach the automation engine: a private message bus stands in for
// the system bus, and signals sent on it as logind sends them run the matching rules.
#ifndef _WIN32

#include <chrono>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "automation/engine.h"
#include "child_process.h"
#include "core/hotkey_manager.h"
#include "gui_test.h"
#include "silent_bus.h"
#include "store/automation_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "watchdog.h"

namespace {

AutomationRule EventRule(const std::string& name, const std::string& event) {
    AutomationRule rule;
    rule.name = name;
    rule.trigger_type = "system_event";
    rule.trigger_config = {{"event", event}};
    rule.action_type = "show_main";
    return rule;
}

// Sends one signal on the bus and waits for the sender to finish.
void SendSignal(const wxString& address, const wxString& path, const wxString& member, const wxString& argument = "") {
    std::vector<wxString> argv = {"dbus-send", "--bus=" + address, "--type=signal", path, member};
    if (!argument.empty()) argv.push_back(argument);
    ChildProcess sender(argv);
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(sender.WaitForExit(30000));
    EXPECT_EQ(sender.ExitCode(), 0) << member;
}

}  // namespace

TEST(AutomationSessionEvents, LogindSignalsOnTheSystemBusRunTheirRules) {
    TempDir dir;
    const wxString socket = dir.File("bus");
    const wxString config = dir.File("bus.conf");
    wxFFile(config, "w")
        .Write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>system</type><listen>unix:path=" +
            socket +
            "</listen><auth>EXTERNAL</auth>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n");
    ChildProcess bus({"dbus-daemon", "--config-file=" + config, "--nofork"});
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(guitest::PumpUntil([&] { return wxFileName::Exists(socket); }));
    const wxString address = "unix:path=" + socket;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.utf8_str(), 1);
    setenv("XDG_SESSION_ID", "c7", 1);

    TestDatabase db;
    AutomationRepository rules(db.Db());
    const int64_t suspend = rules.Add(EventRule("睡眠", "suspend")).Value();
    const int64_t resume = rules.Add(EventRule("唤醒", "resume")).Value();
    const int64_t lock = rules.Add(EventRule("锁定", "lock")).Value();
    HotkeyManager hotkeys{HotkeyRegistrar{}};
    auto engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, ActionContext{});
    ASSERT_TRUE(engine->Reload().empty());
    const auto runs = [&](int64_t id) { return rules.ListHistory(id, 0).Value().size(); };

    // The watch subscribes once the bus has answered, the session's signals once logind has (here
    // it is missing): each is given again until it runs its rule.
    EXPECT_TRUE(guitest::RepeatInputUntil(
        [&] {
            SendSignal(address, "/org/freedesktop/login1", "org.freedesktop.login1.Manager.PrepareForSleep",
                       "boolean:true");
        },
        [&] { return runs(suspend) >= 1; }));
    EXPECT_TRUE(guitest::RepeatInputUntil(
        [&] { SendSignal(address, "/org/freedesktop/login1/session/c7", "org.freedesktop.login1.Session.Lock"); },
        [&] { return runs(lock) >= 1; }));
    const size_t suspendRuns = runs(suspend);
    const size_t lockRuns = runs(lock);
    // Another session's lock is not ours.
    SendSignal(address, "/org/freedesktop/login1/session/c8", "org.freedesktop.login1.Session.Lock");
    SendSignal(address, "/org/freedesktop/login1", "org.freedesktop.login1.Manager.PrepareForSleep", "boolean:false");
    EXPECT_TRUE(guitest::PumpUntil([&] { return runs(resume) == 1; }));
    EXPECT_EQ(runs(lock), lockRuns);
    EXPECT_EQ(runs(suspend), suspendRuns);
    engine.reset();
    bus.Kill();
}

// A system bus that takes the connection and never speaks holds up neither the engine's start nor
// its end: the engine is made and goes while the connection still waits.
TEST(AutomationSessionEvents, ASilentSystemBusHoldsUpNothing) {
    TempDir dir;
    SilentBus bus(dir.File("bus"));
    ASSERT_TRUE(bus.Listening());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().utf8_str(), 1);
    TestDatabase db;
    AutomationRepository rules(db.Db());
    rules.Add(EventRule("锁定", "lock"));
    HotkeyManager hotkeys{HotkeyRegistrar{}};
    // Waited on the GUI thread, the connection would never come back to the test.
    const Watchdog watchdog("the engine's start or end waited on the silent system bus", std::chrono::seconds(60));
    auto engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, ActionContext{});
    EXPECT_TRUE(engine->Reload().empty());
    EXPECT_TRUE(guitest::PumpUntil([&] { return bus.Connected(); }));
    engine.reset();  // the connection's late answer finds the watch gone
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

#endif
