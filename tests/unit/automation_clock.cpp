#include "automation/clock.h"

#include <gtest/gtest.h>

#include "fake_clock.h"

namespace {

TEST(AutomationClock, FakeStandsInWhileItLivesAndMillisecondsAreCut) {
    {
        FakeClock clock;
        clock.Set(2026, 3, 2, 9, 59, 58);
        EXPECT_EQ(AutomationNow().Format("%Y-%m-%d %H:%M:%S").utf8_string(), "2026-03-02 09:59:58");
        clock.Advance(3);
        EXPECT_EQ(AutomationNow().Format("%Y-%m-%d %H:%M:%S").utf8_string(), "2026-03-02 10:00:01");
    }
    const wxDateTime before = wxDateTime::Now();
    const wxDateTime now = AutomationNow();
    EXPECT_EQ(now.GetMillisecond(), 0);
    EXPECT_LE((now - before).GetSeconds().ToLong(), 1);
    EXPECT_GE((now - before).GetSeconds().ToLong(), -1);
}

}  // namespace
