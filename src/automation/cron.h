// Five-field cron expressions ("分 时 日 月 周") and the strict "HH:MM" clock-time reader of the
// schedule trigger and the time-window condition. Pure computation on text and local time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/datetime.h>

#include "core/result.h"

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

    // The first matching minute after from's minute, searched for at most eight years; nothing
    // when from is invalid or nothing matches.
    //
    // Around a change of the clocks each candidate is a local wall-clock minute: one that the
    // change skips is taken an hour later, as the toolkit normalises it (02:30 on the spring day
    // of Central Europe runs at 03:30 summer time), so a day's run is not lost; one that happens
    // twice counts at its first occurrence only, so it does not run twice.
    std::optional<wxDateTime> Next(const wxDateTime& from) const;
};

Result<CronField> ParseCronField(const std::string& text, int min, int max, bool isDayOfWeek);
std::optional<int32_t> ParseCronInt(const std::string& text);
std::vector<std::string> SplitString(const std::string& text, char c);

struct ClockTime {
    int32_t hour = 0;
    int32_t minute = 0;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};
// Exactly "HH:MM", hour at most 23 and minute at most 59; a leading minus sign on a part is read
// as the standard conversion does, so "-0:30" is 00:30 while negative values fail.
std::optional<ClockTime> ParseClockTime(const std::string& text);
