#include "automation/cron.h"

#include <chrono>
#include <cstdio>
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

// Seconds since 1970 of a UTC time, or of a wall-clock reading taken as if it were UTC.
int64_t Seconds(int y, unsigned m, unsigned d, int h, int min, int sec = 0) {
    using namespace std::chrono;
    return duration_cast<seconds>(sys_days{year{y} / month{m} / day{d}}.time_since_epoch()).count() + h * 3600 +
           min * 60 + sec;
}

// "YYYY-MM-DD HH:MM" of a wall-clock reading in seconds.
std::string WallText(int64_t wall) {
    using namespace std::chrono;
    const sys_seconds t{seconds{wall}};
    const sys_days date = floor<days>(t);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> time{t - date};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

// A zone's 2026 as a list of offsets, and the same rules as a POSIX zone text for the C runtime.
struct ClockChangeZone {
    const char* posix;
    int64_t offset;                                    // before its first change of the year
    std::vector<std::pair<int64_t, int64_t>> changes;  // from this UTC instant on, this offset

    int64_t OffsetAt(int64_t instant) const {
        int64_t at = offset;
        for (const auto& [from, after] : changes) {
            if (instant >= from) at = after;
        }
        return at;
    }
    // The instant of an unambiguous "YYYY-MM-DD HH:MM:SS".
    int64_t Instant(const std::string& text) const {
        int y = 0, h = 0, min = 0, sec = 0;
        unsigned m = 0, d = 0;
        std::sscanf(text.c_str(), "%d-%u-%u %d:%d:%d", &y, &m, &d, &h, &min, &sec);
        const int64_t wall = Seconds(y, m, d, h, min, sec);
        for (int64_t guess : {offset, changes[0].second, changes[1].second}) {
            if (wall - guess + OffsetAt(wall - guess) == wall) return wall - guess;
        }
        ADD_FAILURE() << "no such time " << text;
        return 0;
    }
};

// 2026-03-29 02:00 CET jumps to 03:00 CEST, 2026-10-25 03:00 CEST falls back to 02:00 CET.
const ClockChangeZone kCentralEurope{
    "CET-1CEST,M3.5.0,M10.5.0/3", 3600, {{Seconds(2026, 3, 29, 1, 0), 7200}, {Seconds(2026, 10, 25, 1, 0), 3600}}};
// Lord Howe Island moves its clocks by 30 minutes: 2026-04-05 02:00 falls back to 01:30,
// 2026-10-04 02:00 jumps to 02:30.
const ClockChangeZone kLordHowe{"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
                                39600,
                                {{Seconds(2026, 4, 4, 15, 0), 37800}, {Seconds(2026, 10, 3, 15, 30), 39600}}};
// Troll station moves them by two hours: 2026-03-29 01:00 jumps to 03:00, 2026-10-25 03:00 falls
// back to 01:00.
const ClockChangeZone kTroll{
    "<+00>0<+02>-2,M3.5.0/1,M10.5.0/3", 0, {{Seconds(2026, 3, 29, 1, 0), 7200}, {Seconds(2026, 10, 25, 1, 0), 0}}};
// Greenland's spring change skips the last hour of the previous date: 2026-03-28 23:00 jumps to
// 2026-03-29 00:00; 2026-10-25 00:00 falls back to 2026-10-24 23:00.
const ClockChangeZone kNuuk{"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
                            -7200,
                            {{Seconds(2026, 3, 29, 1, 0), -3600}, {Seconds(2026, 10, 25, 1, 0), -7200}}};

// The C runtime's offset at an instant, as its local time reads.
int64_t RuntimeOffset(int64_t instant) {
    const wxDateTime::Tm tm = wxDateTime(wxLongLong(instant) * 1000).GetTm();
    return Seconds(tm.year, static_cast<unsigned>(tm.mon) + 1, tm.mday, tm.hour, tm.min, tm.sec) - instant;
}

// Whether the C runtime applies the zone text's change dates (Windows' runtime knows no POSIX rules).
bool RuntimeFollows(const ClockChangeZone& zone) {
    for (const auto& [at, after] : zone.changes) {
        for (int64_t probe : {at - 60, at}) {
            if (RuntimeOffset(probe) != zone.OffsetAt(probe)) return false;
        }
    }
    return true;
}

// Every case runs through the search with the zone's offsets on every build, and through the C
// runtime's local time where that follows the zone text.
TEST(Cron, NextAcrossAChangeOfTheClocks) {
    // Times inside a repeated hour are given as an unambiguous time plus a span.
    const struct {
        const ClockChangeZone* zone;
        const char* expression;
        const char* from;
        int plusMinutes;
        const char* expected;
        long minutesLater;
    } cases[] = {
        // A skipped minute runs an hour later on the wall clock (the same instant as in winter time).
        {&kCentralEurope, "30 2 * * *", "2026-03-29 01:00:00", 0, "2026-03-29 03:30", 90},
        // Also when the search begins inside or next to the skipped hour.
        {&kCentralEurope, "30 2 * * *", "2026-03-29 01:59:00", 0, "2026-03-29 03:30", 31},
        {&kCentralEurope, "30 2 * * *", "2026-03-29 03:10:00", 0, "2026-03-29 03:30", 20},
        {&kCentralEurope, "30 2 * * *", "2026-03-29 03:29:00", 0, "2026-03-29 03:30", 1},
        {&kCentralEurope, "30 2 * * *", "2026-03-29 03:30:00", 0, "2026-03-30 02:30", 23 * 60},  // and only once
        {&kCentralEurope, "*/15 * * * *", "2026-03-29 01:50:00", 0, "2026-03-29 03:00", 10},
        {&kCentralEurope, "0 3 * * *", "2026-03-29 01:00:00", 0, "2026-03-29 03:00", 60},
        // A repeated minute runs at its first occurrence only; the second pass of the hour is quiet.
        {&kCentralEurope, "30 2 * * *", "2026-10-25 01:00:00", 0, "2026-10-25 02:30", 90},
        {&kCentralEurope, "*/15 * * * *", "2026-10-25 01:50:00", 60, "2026-10-25 03:00", 70},
        {&kCentralEurope, "*/15 * * * *", "2026-10-25 01:30:20", 120, "2026-10-25 03:00", 29},  // 29 min 40 s
        {&kCentralEurope, "30 2 * * *", "2026-10-25 01:30:00", 60, "2026-10-26 02:30", 25 * 60},
        {&kCentralEurope, "0 9 * * *", "2026-10-24 09:00:00", 0, "2026-10-25 09:00", 25 * 60},
        // Half an hour forward: the minutes after the jump run, and so do the skipped ones, each
        // at its instant in standard time (02:00 at 02:30, 02:07 at 02:37), in the order of time.
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 01:50:00", 0, "2026-10-04 01:56", 6},
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 01:56:00", 0, "2026-10-04 02:30", 4},
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 02:30:00", 0, "2026-10-04 02:35", 5},
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 02:35:00", 0, "2026-10-04 02:37", 2},
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 02:42:00", 0, "2026-10-04 02:44", 2},
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 02:56:00", 0, "2026-10-04 02:58", 2},
        {&kLordHowe, "*/7 1-3 * * *", "2026-10-04 02:58:00", 0, "2026-10-04 03:00", 2},
        // Half an hour back: 01:30 to 01:59 happen twice and run the first time only.
        {&kLordHowe, "45 1 * * *", "2026-04-05 01:00:00", 0, "2026-04-05 01:45", 45},
        {&kLordHowe, "*/15 * * * *", "2026-04-05 01:20:00", 60, "2026-04-05 02:00", 10},
        {&kLordHowe, "45 1 * * *", "2026-04-05 01:20:00", 30, "2026-04-06 01:45", 24 * 60 + 25},
        // Two hours forward, and two hours back.
        {&kTroll, "*/15 * * * *", "2026-03-29 00:50:00", 0, "2026-03-29 03:00", 10},
        {&kTroll, "*/15 * * * *", "2026-03-29 03:00:00", 0, "2026-03-29 03:15", 15},
        {&kTroll, "*/15 * * * *", "2026-03-29 03:30:00", 0, "2026-03-29 03:45", 15},
        {&kTroll, "30 2 * * *", "2026-03-29 00:00:00", 0, "2026-03-29 04:30", 150},
        {&kTroll, "30 1 * * *", "2026-10-25 00:00:00", 0, "2026-10-25 01:30", 90},
        {&kTroll, "*/15 * * * *", "2026-10-25 00:50:00", 150, "2026-10-25 03:00", 100},
        {&kTroll, "0 2 * * *", "2026-10-25 00:00:00", 210, "2026-10-26 02:00", 24 * 60 + 30},
        // The skipped hour is the previous date's 23:00 to 23:59: its minutes run after midnight
        // one by one, also when the search begins on the new date.
        {&kNuuk, "* 23 * * *", "2026-03-28 22:58:00", 0, "2026-03-29 00:00", 2},
        {&kNuuk, "* 23 * * *", "2026-03-29 00:00:00", 0, "2026-03-29 00:01", 1},
        {&kNuuk, "* 23 * * *", "2026-03-29 00:01:00", 0, "2026-03-29 00:02", 1},
        {&kNuuk, "* 23 * * *", "2026-03-29 00:59:00", 0, "2026-03-29 23:00", 22 * 60 + 1},
        {&kNuuk, "30 23 * * *", "2026-03-29 00:10:00", 0, "2026-03-29 00:30", 20},
        {&kNuuk, "30 23 * * *", "2026-10-24 22:00:00", 0, "2026-10-24 23:30", 90},
        {&kNuuk, "30 23 * * *", "2026-10-24 22:00:00", 91, "2026-10-25 23:30", 24 * 60 + 59},
    };
    for (const ClockChangeZone* zone : {&kCentralEurope, &kLordHowe, &kTroll, &kNuuk}) {
        const ScopedTimeZone scoped(zone->posix);
        const bool runtime = RuntimeFollows(*zone);
        if (!runtime) std::printf("the C runtime does not apply the change dates of %s\n", zone->posix);
        for (const auto& c : cases) {
            if (c.zone != zone) continue;
            SCOPED_TRACE(std::string(c.expression) + " from " + c.from + " + " + std::to_string(c.plusMinutes));
            std::string error;
            const auto cron = CronExpression::Parse(c.expression, error);
            ASSERT_TRUE(cron) << error;

            const int64_t from = zone->Instant(c.from) + c.plusMinutes * 60;
            const auto next = cron->NextInstant(from, [zone](int64_t t) { return zone->OffsetAt(t); });
            ASSERT_TRUE(next);
            EXPECT_EQ(WallText(*next + zone->OffsetAt(*next)), c.expected);
            EXPECT_EQ((*next - from) / 60, c.minutesLater);

            if (!runtime) continue;
            const wxDateTime localFrom = Local(c.from) + wxTimeSpan::Minutes(c.plusMinutes);
            const auto local = cron->Next(localFrom);
            ASSERT_TRUE(local);
            EXPECT_EQ(Text(*local), c.expected) << "C runtime";
            EXPECT_EQ((*local - localFrom).GetMinutes(), c.minutesLater) << "C runtime";
        }
    }
}

// The daily schedule's search, in the zones' offsets on every build: a repeated time runs at its
// first occurrence only, a skipped one at its instant before the change.
TEST(Cron, DailyAtAcrossAChangeOfTheClocks) {
    const struct {
        const ClockChangeZone* zone;
        ClockTime time;
        const char* from;
        int plusMinutes;
        const char* expected;
        long minutesLater;
    } cases[] = {
        {&kCentralEurope, {2, 30}, "2026-10-25 01:00:00", 0, "2026-10-25 02:30", 90},
        {&kCentralEurope, {2, 30}, "2026-10-25 01:00:00", 91, "2026-10-26 02:30", 24 * 60 + 59},
        {&kCentralEurope, {2, 30}, "2026-03-29 01:00:00", 0, "2026-03-29 03:30", 90},
        {&kLordHowe, {1, 45}, "2026-04-05 01:20:00", 30, "2026-04-06 01:45", 24 * 60 + 25},
        {&kTroll, {2, 0}, "2026-10-25 00:00:00", 150, "2026-10-26 02:00", 25 * 60 + 30},
        {&kTroll, {2, 0}, "2026-03-29 00:00:00", 0, "2026-03-29 04:00", 120},
        // A reload after midnight still runs the skipped 23:30 of the night before.
        {&kNuuk, {23, 30}, "2026-03-29 00:10:00", 0, "2026-03-29 00:30", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " + " + std::to_string(c.plusMinutes));
        const int64_t from = c.zone->Instant(c.from) + c.plusMinutes * 60;
        const auto next =
            CronExpression::DailyAt(c.time).NextInstant(from, [&c](int64_t t) { return c.zone->OffsetAt(t); });
        ASSERT_TRUE(next);
        EXPECT_EQ(WallText(*next + c.zone->OffsetAt(*next)), c.expected);
        EXPECT_EQ((*next - from) / 60, c.minutesLater);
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
