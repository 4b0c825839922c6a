#include "automation/cron.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store_fixture.h"  // ScopedTimeZone

namespace {

// "YYYY-MM-DD HH:MM:SS" in local time.
wxDateTime Local(const std::string& text) {
    wxDateTime t;
    wxString::const_iterator end;
    const wxString s(text);
    if (!t.ParseFormat(s, "%Y-%m-%d %H:%M:%S", &end) || end != s.end()) ADD_FAILURE() << "bad time " << text;
    return t;
}

std::string Text(const wxDateTime& t) { return t.Format("%Y-%m-%d %H:%M").utf8_string(); }

std::string NextText(const std::string& expression, const std::string& from) {
    std::string error;
    const auto cron = CronExpression::Parse(expression, error);
    if (!cron) return "parse error: " + error;
    const auto next = cron->Next(Local(from));
    return next ? Text(*next) : "none";
}

std::string Allowed(const CronField& field) {
    std::string out;
    for (size_t v = 0; v < field.allowed.size(); ++v) {
        if (field.allowed[v]) out += (out.empty() ? "" : ",") + std::to_string(v);
    }
    return out;
}

TEST(Cron, ParseRefusesWithItsMessage) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"0 9 * *", "cron 表达式需要 5 个字段：分 时 日 月 周。"},
        {"0 9 * * * *", "cron 表达式需要 5 个字段：分 时 日 月 周。"},
        {"", "cron 表达式需要 5 个字段：分 时 日 月 周。"},
        {"0,,5 9 * * *", "cron 字段包含空项。"},
        {"1, 9 * * *", "cron 字段包含空项。"},
        {"0 9 1, * *", "cron 字段包含空项。"},
        {"*/0 9 * * *", "cron 步长必须大于 0。"},
        {"*/-2 9 * * *", "cron 步长必须大于 0。"},
        {"*/x 9 * * *", "cron 步长必须大于 0。"},
        {"1-x 9 * * *", "cron 范围格式无效。"},
        {"-5 9 * * *", "cron 范围格式无效。"},
        {"JAN 9 * * *", "cron 字段不是有效数字。"},
        {"0 9 * JAN *", "cron 字段不是有效数字。"},
        {"99999999999 9 * * *", "cron 字段不是有效数字。"},
        {"60 9 * * *", "cron 字段超出允许范围。"},
        {"5-3 9 * * *", "cron 字段超出允许范围。"},
        {"0 24 * * *", "cron 字段超出允许范围。"},
        {"0 9 0 * *", "cron 字段超出允许范围。"},
        {"0 9 * 13 *", "cron 字段超出允许范围。"},
        {"0 9 * * 8", "cron 字段超出允许范围。"},
        {"0 x * * 8", "cron 字段不是有效数字。"},  // the first failing field speaks
        {"0\u30009\u3000*\u3000*", "cron 表达式需要 5 个字段：分 时 日 月 周。"},
        {"0 9 * * 1\u3001" "5", "cron 字段不是有效数字。"},  // a full-width comma is no separator
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CronExpression::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(Cron, ParseAllowsTheListedValues) {
    const struct {
        const char* text;
        const char* minutes;
        const char* weekdays;
        bool minuteAny;
    } cases[] = {
        {"5/20 * * * *", "5,25,45", "0,1,2,3,4,5,6", false},
        {"10-50/20 * * * 1-5", "10,30,50", "1,2,3,4,5", false},
        {"59/2147483647 * * * 7", "59", "0", false},
        {"*/30 * * * 5-7", "0,30", "0,5,6", true},
        {"*,3 * * * 0,7", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,"
                          "32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59",
         "0", true},
        {" 1,2\t*  *\n* * ", "1,2", "0,1,2,3,4,5,6", false},
        // Full-width blanks of a Chinese input method and no-break spaces separate fields too.
        {"1,2\u3000*\u3000*\u3000*\u30001-5", "1,2", "1,2,3,4,5", false},
        {"\u00A03 *\u00A0*\u00A0\u00A0* 0\u3000", "3", "0", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto cron = CronExpression::Parse(c.text, error);
        ASSERT_TRUE(cron) << c.text << ": " << error;
        EXPECT_EQ(Allowed(cron->minute), c.minutes) << c.text;
        EXPECT_EQ(Allowed(cron->day_of_week), c.weekdays) << c.text;
        EXPECT_EQ(cron->minute.any, c.minuteAny) << c.text;
    }
}

TEST(Cron, SplitStringKeepsEmptyPieces) {
    EXPECT_EQ(SplitString("", ','), std::vector<std::string>{""});
    EXPECT_EQ(SplitString("1,", ','), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(SplitString(",a,,b", ','), (std::vector<std::string>{"", "a", "", "b"}));
    EXPECT_EQ(ParseCronInt("-12"), -12);
    EXPECT_EQ(ParseCronInt("-"), std::nullopt);
    EXPECT_EQ(ParseCronInt("2147483648"), std::nullopt);
    EXPECT_EQ(ParseCronInt("1 "), std::nullopt);
}

TEST(Cron, NextInAFixedZone) {
    const ScopedTimeZone utc("UTC0");
    // 2026-03-02 is a Monday.
    const struct {
        const char* expression;
        const char* from;
        const char* expected;
    } cases[] = {
        {"0 9 * * *", "2026-03-02 08:59:30", "2026-03-02 09:00"},
        {"0 9 * * *", "2026-03-02 09:00:00", "2026-03-03 09:00"},
        {"0 9 * * *", "2026-03-02 09:00:59", "2026-03-03 09:00"},
        {"*/15 * * * *", "2026-03-02 10:07:20", "2026-03-02 10:15"},
        {"*/15 * * * *", "2026-03-02 23:50:00", "2026-03-03 00:00"},
        {"30 10 * * *", "2026-03-02 09:45:00", "2026-03-02 10:30"},  // a later hour starts at minute 0
        {"5 * * * *", "2026-03-02 10:07:00", "2026-03-02 11:05"},
        {"0 9 * * 1-5", "2026-03-06 10:00:00", "2026-03-09 09:00"},  // Friday to Monday
        {"0 9 * * 7", "2026-03-02 10:00:00", "2026-03-08 09:00"},
        {"0 9 * * 0", "2026-03-02 10:00:00", "2026-03-08 09:00"},
        {"0 9 * * 5-7", "2026-03-07 10:00:00", "2026-03-08 09:00"},
        {"0 9 * * 5-7", "2026-03-08 10:00:00", "2026-03-13 09:00"},
        {"0 9 1 * 1", "2026-03-02 10:00:00", "2026-03-09 09:00"},  // every Monday ...
        {"0 9 1 * 1", "2026-03-30 10:00:00", "2026-04-01 09:00"},  // ... and every first of the month
        {"0 9 1 * *", "2026-03-02 10:00:00", "2026-04-01 09:00"},
        {"0 9 * * 1", "2026-03-30 10:00:00", "2026-04-06 09:00"},
        {"0 9 */2 * *", "2026-03-02 10:00:00", "2026-03-03 09:00"},  // a "*"-led day field is not consulted
        {"0 9 */2 * 1", "2026-03-03 10:00:00", "2026-03-09 09:00"},
        {"0 0 31 * *", "2026-03-31 00:00:00", "2026-05-31 00:00"},
        {"0 0 31 * *", "2026-08-31 00:00:00", "2026-10-31 00:00"},
        {"0 0 29 2 *", "2026-03-01 00:00:00", "2028-02-29 00:00"},
        {"0 0 29 2 *", "2028-02-29 00:00:00", "2032-02-29 00:00"},
        {"0 0 30 2 *", "2026-03-01 00:00:00", "none"},
        {"59 23 31 12 *", "2026-12-31 23:59:00", "2027-12-31 23:59"},
        {"0 12 * 6 *", "2026-03-02 10:00:00", "2026-06-01 12:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(NextText(c.expression, c.from), c.expected) << c.expression << " from " << c.from;

    std::string error;
    EXPECT_FALSE(CronExpression::Parse("* * * * *", error)->Next(wxDateTime()));
}

// Central European time with its rules in the zone text itself, so no time-zone database is
// needed: 2026-03-29 02:00 CET jumps to 03:00 CEST, 2026-10-25 03:00 CEST falls back to 02:00 CET.
TEST(Cron, NextAcrossAChangeOfTheClocks) {
    const ScopedTimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
    const wxDateTime beforeGap = Local("2026-03-29 01:59:00");
    if ((beforeGap + wxTimeSpan::Minute()).GetHour() != 3)
        GTEST_SKIP() << "this C runtime does not apply the change dates of a POSIX zone text";

    // Times inside the repeated hour are given as an unambiguous time plus a span.
    const struct {
        const char* expression;
        const char* from;
        int plusMinutes;
        const char* expected;
        long minutesLater;
    } cases[] = {
        // A skipped minute runs an hour later on the wall clock (the same instant as in winter time).
        {"30 2 * * *", "2026-03-29 01:00:00", 0, "2026-03-29 03:30", 90},
        // Also when the search begins inside or next to the skipped hour.
        {"30 2 * * *", "2026-03-29 01:59:00", 0, "2026-03-29 03:30", 31},
        {"30 2 * * *", "2026-03-29 03:10:00", 0, "2026-03-29 03:30", 20},
        {"30 2 * * *", "2026-03-29 03:29:00", 0, "2026-03-29 03:30", 1},
        {"30 2 * * *", "2026-03-29 03:30:00", 0, "2026-03-30 02:30", 23 * 60},  // and only once
        {"*/15 * * * *", "2026-03-29 01:50:00", 0, "2026-03-29 03:00", 10},
        {"0 3 * * *", "2026-03-29 01:00:00", 0, "2026-03-29 03:00", 60},
        // A repeated minute runs at its first occurrence only; the second pass of the hour is quiet.
        {"30 2 * * *", "2026-10-25 01:00:00", 0, "2026-10-25 02:30", 90},
        {"*/15 * * * *", "2026-10-25 01:50:00", 60, "2026-10-25 03:00", 70},
        {"*/15 * * * *", "2026-10-25 01:30:20", 120, "2026-10-25 03:00", 29},  // 29 min 40 s
        {"30 2 * * *", "2026-10-25 01:30:00", 60, "2026-10-26 02:30", 25 * 60},
        {"0 9 * * *", "2026-10-24 09:00:00", 0, "2026-10-25 09:00", 25 * 60},
    };
    for (const auto& c : cases) {
        std::string error;
        const wxDateTime from = Local(c.from) + wxTimeSpan::Minutes(c.plusMinutes);
        const auto next = CronExpression::Parse(c.expression, error)->Next(from);
        ASSERT_TRUE(next) << c.expression;
        EXPECT_EQ(Text(*next), c.expected) << c.expression << " from " << c.from << " + " << c.plusMinutes;
        EXPECT_EQ((*next - from).GetMinutes(), c.minutesLater) << c.expression << " from " << c.from;
    }
}

TEST(ClockTime, StrictHoursAndMinutes) {
    const struct {
        const char* text;
        std::optional<ClockTime> expected;
    } cases[] = {
        {"09:00", ClockTime{9, 0}}, {"23:59", ClockTime{23, 59}}, {"00:00", ClockTime{0, 0}},
        {"-0:30", ClockTime{0, 30}}, {"-0:00", ClockTime{0, 0}},  {"09:-0", ClockTime{9, 0}},
        {"9:00", std::nullopt},     {"24:00", std::nullopt},     {"12:60", std::nullopt},
        {" 9:00", std::nullopt},    {"09-00", std::nullopt},     {"09:0a", std::nullopt},
        {"-1:00", std::nullopt},    {"09:00 ", std::nullopt},    {"", std::nullopt},
        {"+9:00", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseClockTime(c.text), c.expected) << c.text;
}

}  // namespace
