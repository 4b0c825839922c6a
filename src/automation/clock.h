// Where automation reads "now": the toolkit's local time in whole seconds. Tests put a clock of
// their own in its place, so that schedules, cooldowns and time windows can be driven by hand.
#pragma once

#include <wx/datetime.h>

class AutomationClock {
public:
    virtual ~AutomationClock() = default;
    virtual wxDateTime Now() const = 0;
};

// The local time now, milliseconds cut off (the fake's too), from the clock in force.
wxDateTime AutomationNow();
// nullptr puts the system clock back. The clock must outlive its use.
void SetAutomationClockForTesting(const AutomationClock* clock);
