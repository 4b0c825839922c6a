/*
 * Checks that AutomationNow() follows a FakeClock while one is in scope, returns to the system
 * clock once it is gone, and cuts the milliseconds off its result.
 */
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
    // Read between two readings of the system clock, however long the machine takes for it.
    wxDateTime before = wxDateTime::Now();
    const wxDateTime now = AutomationNow();
    const wxDateTime after = wxDateTime::Now();
    EXPECT_EQ(now.GetMillisecond(), 0);
    // The value under test has no milliseconds, so this bound must lose its own: a reading at
    // 10:00:00.700 would otherwise lie after a result of 10:00:00.000.
    before.SetMillisecond(0);
    EXPECT_TRUE(before <= now && now <= after) << now.FormatISOCombined() << " read between "
                                               << before.FormatISOCombined() << " and " << after.FormatISOCombined();
}

}  // namespace
