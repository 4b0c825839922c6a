// A tray balloon through the real backend: it never reaches the user as a log message, whether
// the desktop shows it or not (a bare X server has no notification service at all); on Linux a
// notification that nothing shows is a failure.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

#ifndef __WINDOWS__
// One notification's answer, and when it came.
struct Answer {
    std::optional<uint32_t> code;
    std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point at;
};

std::shared_ptr<Answer> Send(const std::string& text, std::function<void(uint32_t)> also = {}) {
    auto answer = std::make_shared<Answer>();
    platform::ShowTrayBalloon(0, "自动化通知", text, 5000, [answer, also](uint32_t code) {
        answer->code = code;
        answer->at = std::chrono::steady_clock::now();
        if (also) also(code);
    });
    return answer;
}

// Runs the loop until the answer came; a notification that gets none fails the test here, with a
// message, instead of by the suite's timeout.
uint32_t Await(const Answer& answer) {
    EXPECT_TRUE(guitest::PumpUntil([&] { return answer.code.has_value(); }, 30000))
        << "the notification got no answer within 30 s";
    return answer.code.value_or(0xFFFFFFFFu);
}

uint32_t SendAndAwait(const std::string& text) { return Await(*Send(text)); }
#endif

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

    platform::ShowTrayBalloon(reinterpret_cast<uintptr_t>(&icon), "自动化执行失败", "backup rule failed", 5000,
                              [](uint32_t) {});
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
    EXPECT_EQ(SendAndAwait("no bus"), platform::kErrorNoNotificationService);

    const wxString socket = dir.File("bus");
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket});
    if (bus.Started() && guitest::PumpUntil([&] { return wxFileName::Exists(socket); })) {
        wxSetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
        EXPECT_EQ(SendAndAwait("no service"), platform::kErrorNoNotificationService);
    } else {
        std::printf("no dbus-daemon here: the case of a bus without a notification service is left out\n");
    }
    if (hadAddress) wxSetEnv("DBUS_SESSION_BUS_ADDRESS", saved);
    else wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
}

// How long a notification that gets no answer may take: the wait, and a margin for a busy machine.
constexpr auto kNoAnswerBound = std::chrono::milliseconds(platform::kNotificationAnswerWaitMs + 2000);

// A bus that takes the connection and never speaks: two notifications, the second sent while the
// first waits, each fail as unanswered once their own wait is over, in the order they were sent;
// nothing waits for them meanwhile (the call returns at once, the window's timer ticks).
TEST(TrayBalloon, ABusThatNeverSpeaksHoldsUpNeitherTheWindowNorTheAnswer) {
    TempDir dir;
    SilentBus silent(dir.File("bus"));
    ASSERT_TRUE(silent.Listening());
    SessionBusAddress address(silent.Address());
    std::vector<std::string> order;
    const auto first = Send("first", [&](uint32_t) { order.push_back("first"); });
    EXPECT_FALSE(first->code.has_value());  // nothing waited in the call
    int ticksWhileWaiting = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ticksWhileWaiting += first->code ? 0 : 1; });
    timer.Start(20);
    guitest::RunLoopFor(750);
    const auto second = Send("second", [&](uint32_t) { order.push_back("second"); });

    EXPECT_EQ(Await(*first), platform::kErrorNotificationNoAnswer);
    EXPECT_EQ(Await(*second), platform::kErrorNotificationNoAnswer);
    timer.Stop();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    for (const Answer* answer : {first.get(), second.get()}) {
        EXPECT_GE(answer->at - answer->sent, std::chrono::milliseconds(platform::kNotificationAnswerWaitMs));
        EXPECT_LT(answer->at - answer->sent, kNoAnswerBound);
    }
    EXPECT_GT(ticksWhileWaiting, 0);
}

// The failure notice that follows a notification left unanswered does not wait on that service
// again: it is not sent at all, which it says, and the service sees only the first.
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

    EXPECT_EQ(SendAndAwait("first"), platform::kErrorNotificationNoAnswer);
    EXPECT_TRUE(guitest::PumpUntil([&] { return callsSeen() == std::string("first\n"); }));
    const auto second = Send("second");
    EXPECT_EQ(second->code, std::optional<uint32_t>(platform::kErrorNotificationSkipped));  // at once
    EXPECT_NE(platform::SystemMessage(platform::kErrorNotificationSkipped),
              platform::SystemMessage(platform::kErrorNotificationNoAnswer));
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
        const auto answer = Send(c.mode);
        EXPECT_EQ(Await(*answer), c.code);
        EXPECT_LT(answer->at - answer->sent, kNoAnswerBound);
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
