// Five-field cron expressions ("分 时 日 月 周") and the strict "HH:MM" clock-time reader of the
// schedule trigger and the time-window condition. Pure computation on text and local time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/datetime.h>

#include "core/result.h"

struct ClockTime {
    int32_t hour = 0;
    int32_t minute = 0;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The local clock's offset from UTC in seconds at an instant given in seconds since 1970.
using UtcOffsetAt = std::function<int64_t(int64_t instant)>;

struct CronField {
    bool any = false;  // the field's text begins with "*"
    std::array<bool, 61> allowed{};
};

class CronExpression {
public:
    CronField minute;        // 0-59
    CronField hour;          // 0-23
    CronField day_of_month;  // 1-31
    CronField month;         // 1-12
    CronField day_of_week;   // 0-6, Sunday 0 (7 is stored as 0)

    static std::optional<CronExpression> Parse(const std::string& text, std::string& error);
    // Every day at that clock time, as "M H * * *".
    static CronExpression DailyAt(const ClockTime& time);

    // The first matching minute after from's minute in the process's local time zone, searched
    // for at most eight years; nothing when from is invalid or nothing matches.
    //
    // Around a change of the clocks each candidate is a local wall-clock minute: one that the
    // change skips is taken at the instant it has with the offset before the change (02:30 on the
    // spring day of Central Europe runs at 03:30 summer time; where the clocks jump 30 minutes,
    // 02:10 runs at 02:40), so a day's run is not lost; one that happens twice counts at its
    // first occurrence only, so it does not run twice. The result is the earliest such instant.
    std::optional<wxDateTime> Next(const wxDateTime& from) const;
    // The same search in seconds since 1970 in the zone that offsetAt describes.
    std::optional<int64_t> NextInstant(int64_t from, const UtcOffsetAt& offsetAt) const;
};

Result<CronField> ParseCronField(const std::string& text, int min, int max, bool isDayOfWeek);
std::optional<int32_t> ParseCronInt(const std::string& text);
std::vector<std::string> SplitString(const std::string& text, char c);
// The instant of a local wall-clock minute (its reading in seconds since 1970 as if the clock
// were UTC) in the zone that offsetAt describes: the first of a minute that happens twice, and
// for one that the clocks skip, the reading taken with the offset before the change.
int64_t LocalMinuteInstant(int64_t wall, const UtcOffsetAt& offsetAt);

// Exactly "HH:MM", hour at most 23 and minute at most 59; a leading minus sign on a part is read
// as the standard conversion does, so "-0:30" is 00:30 while negative values fail.
std::optional<ClockTime> ParseClockTime(const std::string& text);
