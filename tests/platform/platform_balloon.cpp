// A tray balloon through the real backend: it never reaches the user as a log message, whether
// the desktop shows it or not (a bare X server has no notification service at all); on Linux a
// notification that nothing shows is a failure.
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/taskbar.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "child_process.h"
#include "gui_test.h"
#include "platform/balloon.h"
#include "platform/error_text.h"
#include "temp_dir.h"
#include "ui/kit/icons.h"

#ifndef __WINDOWS__
#include "silent_bus.h"
#endif

namespace {

class CountingLog : public wxLog {
public:
    int messages = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
};

TEST(TrayBalloon, IsShownWithoutAnyLogMessage) {
    wxTaskBarIcon icon;
    icon.SetIcon(wxBitmapBundle(GetAppIcon(32)), "Zendrik");
    auto* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);

    platform::ShowTrayBalloon(reinterpret_cast<uintptr_t>(&icon), "自动化执行失败", "backup rule failed", 5000);
    // A message would come at once or from the desktop's late answer: a pause for the late one,
    // which a slow machine can only make pass.
    guitest::PumpQueued(*wxTheApp);
    guitest::RunLoopFor(300);
    wxLog::FlushActive();

    EXPECT_EQ(log->messages, 0);
    wxLog::SetActiveTarget(previous);
    delete log;
    icon.RemoveIcon();
}

#ifndef __WINDOWS__
// Where the session has no bus, and on a bus where no program shows notifications.
TEST(TrayBalloon, FailsWhereNoNotificationServiceAnswers) {
    TempDir dir;
    wxString saved;
    const bool hadAddress = wxGetEnv("DBUS_SESSION_BUS_ADDRESS", &saved);
    wxSetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.File("none"));
    EXPECT_EQ(platform::ShowTrayBalloon(0, "自动化通知", "no bus", 5000), platform::kErrorNoNotificationService);

    const wxString socket = dir.File("bus");
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket});
    if (bus.Started() && guitest::PumpUntil([&] { return wxFileName::Exists(socket); })) {
        wxSetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
        EXPECT_EQ(platform::ShowTrayBalloon(0, "自动化通知", "no service", 5000),
                  platform::kErrorNoNotificationService);
    } else {
        std::printf("no dbus-daemon here: the case of a bus without a notification service is left out\n");
    }
    if (hadAddress) wxSetEnv("DBUS_SESSION_BUS_ADDRESS", saved);
    else wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
}

// How long a notification that gets no answer may take: the wait, and a margin for a busy machine.
constexpr auto kNoAnswerBound = std::chrono::milliseconds(platform::kNotificationAnswerWaitMs + 2000);

// A bus that takes the connection and never speaks: the notification fails as unanswered within
// the wait, and the window's loop runs all the while (its timer ticks and its queued calls run
// before the notification is over).
TEST(TrayBalloon, ABusThatNeverSpeaksHoldsUpNeitherTheWindowNorTheAnswer) {
    TempDir dir;
    SilentBus silent(dir.File("bus"));
    ASSERT_TRUE(silent.Listening());
    SessionBusAddress address(silent.Address());
    bool over = false;
    int ticksWhileWaiting = 0;
    bool queuedRanWhileWaiting = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ticksWhileWaiting += over ? 0 : 1; });
    timer.Start(20);
    wxTheApp->CallAfter([&] { queuedRanWhileWaiting = !over; });

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::ShowTrayBalloon(0, "自动化通知", "silent bus", 5000), platform::kErrorNotificationNoAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoAnswerBound);
    over = true;
    timer.Stop();
    guitest::PumpQueued(*wxTheApp);  // a queued call that waited for the end of the notification runs now
    EXPECT_GT(ticksWhileWaiting, 0);
    EXPECT_TRUE(queuedRanWhileWaiting);
}

// The failure notice that follows a notification left unanswered does not wait on that service
// again: it fails at once, and the service sees only the first.
TEST(TrayBalloon, AServiceThatLeftOneUnansweredIsNotAskedAgainAtOnce) {
    TempDir dir;
    const wxString socket = dir.File("bus");
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket});
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(guitest::PumpUntil([&] { return wxFileName::Exists(socket); }));
    SessionBusAddress address("unix:path=" + socket);
    const wxString ready = dir.File("ready");
    const wxString calls = dir.File("calls");
    ChildProcess service({TestProgramPath("fake_notifications"), "hang", ready, calls});
    ASSERT_TRUE(service.Started());
    ASSERT_TRUE(guitest::PumpUntil([&] { return wxFileName::Exists(ready); }));
    // The texts of the Notify calls the service took, one a line.
    const auto callsSeen = [&] {
        wxString text;
        if (wxFileName::Exists(calls)) wxFFile(calls).ReadAll(&text);
        return text.utf8_string();
    };

    EXPECT_EQ(platform::ShowTrayBalloon(0, "自动化通知", "first", 5000), platform::kErrorNotificationNoAnswer);
    EXPECT_TRUE(guitest::PumpUntil([&] { return callsSeen() == std::string("first\n"); }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::ShowTrayBalloon(0, "自动化执行失败", "second", 5000), platform::kErrorNotificationNoAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoAnswerBound);
    EXPECT_EQ(callsSeen(), "first\n");
    service.Kill();
    EXPECT_TRUE(service.WaitForExit(30000));
}

// A service that shows it, one that refuses it and one that takes the call and never answers,
// each in turn on a bus of the test's own: the last fails once the wait is over.
TEST(TrayBalloon, TellsARefusalFromNoAnswer) {
    TempDir dir;
    const wxString socket = dir.File("bus");
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket});
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(guitest::PumpUntil([&] { return wxFileName::Exists(socket); }));
    wxString saved;
    const bool hadAddress = wxGetEnv("DBUS_SESSION_BUS_ADDRESS", &saved);
    wxSetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
    const struct {
        const char* mode;
        uint32_t code;
    } cases[] = {
        {"answer", 0},
        {"refuse", platform::kErrorNotificationRefused},
        {"hang", platform::kErrorNotificationNoAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const wxString ready = dir.File(wxString("ready-") + c.mode);
        ChildProcess service({TestProgramPath("fake_notifications"), c.mode, ready});
        ASSERT_TRUE(service.Started());
        ASSERT_TRUE(guitest::PumpUntil([&] { return wxFileName::Exists(ready); }));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::ShowTrayBalloon(0, "自动化通知", c.mode, 5000), c.code);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kNoAnswerBound);
        service.Kill();
        EXPECT_TRUE(service.WaitForExit(30000));
    }
    EXPECT_NE(platform::SystemMessage(platform::kErrorNotificationRefused),
              platform::SystemMessage(platform::kErrorNotificationNoAnswer));
    if (hadAddress) wxSetEnv("DBUS_SESSION_BUS_ADDRESS", saved);
    else wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
}
#endif

}  // namespace
