// A hand-set clock for automation tests; installs itself while it lives.
#pragma once

#include <wx/datetime.h>

#include "automation/clock.h"

// A clock that stands still at 12:00 on 1 January 2026 until Set or Advance moves it. The
// constructor installs it and the destructor passes null instead of restoring an earlier clock, so
// the lifetimes of two such clocks must not overlap.
class FakeClock : public AutomationClock {
public:
    FakeClock() { SetAutomationClockForTesting(this); }
    ~FakeClock() override { SetAutomationClockForTesting(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Local time.
    void Set(int year, int month, int day, int hour, int minute, int second) {
        // wxDateTime counts months from 0, so month 1 becomes Jan.
        now_ = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
                          static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
                          static_cast<wxDateTime::wxDateTime_t>(second));
    }
    void Advance(int seconds) { now_ += wxTimeSpan::Seconds(seconds); }
    wxDateTime Now() const override { return now_; }

private:
    wxDateTime now_ = wxDateTime(1, wxDateTime::Jan, 2026, 12, 0, 0);
};
