/*
 * Holds one process-wide pointer to a replacement clock, which AutomationNow checks on every call
 * before falling back to the system clock.
 */
#include "automation/clock.h"

namespace {

const AutomationClock*& ClockOverride() {
    static const AutomationClock* clock = nullptr;
    return clock;
}

}  // namespace

wxDateTime AutomationNow() {
    wxDateTime now = ClockOverride() ? ClockOverride()->Now() : wxDateTime::Now();
    if (now.IsValid()) now.SetMillisecond(0);
    return now;
}

void SetAutomationClockForTesting(const AutomationClock* clock) { ClockOverride() = clock; }
