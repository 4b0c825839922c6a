#include "automation/cron.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The length in bytes of the blank at text[i], 0 when there is none. A Chinese input method in
// full-width mode types U+3000 between the fields, and pasted text often carries U+00A0.
size_t BlankAt(const std::string& text, size_t i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    if (text.compare(i, 2, "\xC2\xA0") == 0) return 2;
    if (text.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size()) {
            const size_t blank = BlankAt(text, i);
            if (blank == 0) break;
            i += blank;
        }
        const size_t begin = i;
        while (i < text.size() && BlankAt(text, i) == 0) ++i;
        if (i > begin) words.push_back(text.substr(begin, i - begin));
    }
    return words;
}

// A non-empty run of decimal digits that fits in a signed 32-bit integer.
std::optional<int32_t> ParseDigits(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

struct Date {
    int year = 0;
    int month = 1;  // 1-12
    int day = 1;

    void Advance() {
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    int Weekday() const {  // 0 Sunday
        const int64_t w = (DaysFromCivil(year, month, day) + 4) % 7;  // 1970-01-01 was a Thursday
        return static_cast<int>(w < 0 ? w + 7 : w);
    }
    bool After(const Date& o) const {
        if (year != o.year) return year > o.year;
        if (month != o.month) return month > o.month;
        return day > o.day;
    }
};

constexpr int64_t kDaySeconds = 86400;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The date of a wall-clock reading in seconds since 1970 (H. Hinnant's civil_from_days).
Date DateOfWall(int64_t wall) {
    const int64_t z = FloorDiv(wall, kDaySeconds) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Date{static_cast<int>(yoe + era * 400 + (month <= 2)), month,
                static_cast<int>(doy - (153 * mp + 2) / 5 + 1)};
}

int64_t WallOfDate(const Date& date) { return DaysFromCivil(date.year, date.month, date.day) * kDaySeconds; }

// The offset of the process's local time zone, as the C runtime's local time gives it.
int64_t LocalUtcOffset(int64_t instant) {
    const wxDateTime::Tm tm = wxDateTime(wxLongLong(instant) * 1000).GetTm();
    const int64_t wall = DaysFromCivil(tm.year, static_cast<int>(tm.mon) + 1, tm.mday) * kDaySeconds + tm.hour * 3600 +
                         tm.min * 60 + tm.sec;
    return wall - instant;
}

}  // namespace

int64_t LocalMinuteInstant(int64_t wall, const UtcOffsetAt& offsetAt) {
    // The offsets a day before and a day after hold on either side of any change near the minute.
    const int64_t before = offsetAt(wall - kDaySeconds);
    const int64_t after = offsetAt(wall + kDaySeconds);
    if (before == after) return wall - before;
    const int64_t early = wall - before;
    const int64_t late = wall - after;
    const bool earlyReads = early + offsetAt(early) == wall;
    const bool lateReads = late + offsetAt(late) == wall;
    if (earlyReads && lateReads) return std::min(early, late);
    if (lateReads) return late;
    // A minute the clocks skip is read with the offset in force before the change.
    return early;
}

std::vector<std::string> SplitString(const std::string& text, char c) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (;;) {
        const size_t at = text.find(c, begin);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

std::optional<int32_t> ParseCronInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const bool negative = text[0] == '-';
    const auto digits = ParseDigits(negative ? text.substr(1) : text);
    if (!digits) return std::nullopt;
    return negative ? -*digits : *digits;
}

Result<CronField> ParseCronField(const std::string& text, int min, int max, bool isDayOfWeek) {
    CronField field;
    field.any = !text.empty() && text[0] == '*';
    for (const std::string& item : SplitString(text, ',')) {
        if (item.empty()) return Result<CronField>::Error("cron 字段包含空项。");
        std::string base = item;
        int64_t step = 1;
        bool hasStep = false;
        const size_t slash = item.find('/');
        if (slash != std::string::npos) {
            base = item.substr(0, slash);
            const auto parsed = ParseCronInt(item.substr(slash + 1));
            if (!parsed || *parsed <= 0) return Result<CronField>::Error("cron 步长必须大于 0。");
            step = *parsed;
            hasStep = true;
        }
        int64_t low = min;
        int64_t high = max;
        if (base != "*") {
            const size_t dash = base.find('-');
            if (dash != std::string::npos) {
                const auto a = ParseCronInt(base.substr(0, dash));
                const auto b = ParseCronInt(base.substr(dash + 1));
                if (!a || !b) return Result<CronField>::Error("cron 范围格式无效。");
                low = *a;
                high = *b;
            } else {
                const auto value = ParseDigits(base);
                if (!value) return Result<CronField>::Error("cron 字段不是有效数字。");
                low = *value;
                high = hasStep ? max : low;
            }
            if (low < min || high > max) return Result<CronField>::Error("cron 字段超出允许范围。");
        }
        if (low > high) return Result<CronField>::Error("cron 字段超出允许范围。");
        // 64-bit values: a step near the 32-bit limit cannot wrap around past high.
        for (int64_t v = low; v <= high; v += step) {
            field.allowed[static_cast<size_t>(isDayOfWeek && v == 7 ? 0 : v)] = true;
        }
    }
    return field;
}

std::optional<CronExpression> CronExpression::Parse(const std::string& text, std::string& error) {
    const std::vector<std::string> words = SplitWords(text);
    if (words.size() != 5) {
        error = "cron 表达式需要 5 个字段：分 时 日 月 周。";
        return std::nullopt;
    }
    struct FieldRange {
        CronField CronExpression::*field;
        int min;
        int max;
        bool dayOfWeek;
    };
    static const FieldRange ranges[] = {
        {&CronExpression::minute, 0, 59, false},      {&CronExpression::hour, 0, 23, false},
        {&CronExpression::day_of_month, 1, 31, false}, {&CronExpression::month, 1, 12, false},
        {&CronExpression::day_of_week, 0, 7, true},
    };
    CronExpression expression;
    for (size_t i = 0; i < 5; ++i) {
        auto field = ParseCronField(words[i], ranges[i].min, ranges[i].max, ranges[i].dayOfWeek);
        if (!field) {
            error = field.ErrorText();
            return std::nullopt;
        }
        expression.*ranges[i].field = std::move(field).Value();
    }
    return expression;
}

CronExpression CronExpression::DailyAt(const ClockTime& time) {
    CronExpression expression;
    expression.minute.allowed[static_cast<size_t>(time.minute)] = true;
    expression.hour.allowed[static_cast<size_t>(time.hour)] = true;
    const auto every = [](CronField& field, int low, int high) {
        field.any = true;
        for (int v = low; v <= high; ++v) field.allowed[static_cast<size_t>(v)] = true;
    };
    every(expression.day_of_month, 1, 31);
    every(expression.month, 1, 12);
    every(expression.day_of_week, 0, 6);
    return expression;
}

std::optional<wxDateTime> CronExpression::Next(const wxDateTime& from) const {
    if (!from.IsValid()) return std::nullopt;
    const std::optional<int64_t> next = NextInstant(FloorDiv(from.GetValue().GetValue(), 1000), LocalUtcOffset);
    if (!next) return std::nullopt;
    return wxDateTime(wxLongLong(*next) * 1000);
}

std::optional<int64_t> CronExpression::NextInstant(int64_t from, const UtcOffsetAt& offsetAt) const {
    // The beginning of the minute after from's minute on the local clock.
    const int64_t fromWall = from + offsetAt(from);
    const int64_t start = from - (fromWall - FloorDiv(fromWall, 60) * 60) + 60;
    const Date fromDate = DateOfWall(fromWall);
    const Date limit{fromDate.year + 8, fromDate.month,
                     std::min(fromDate.day, DaysInMonth(fromDate.year + 8, fromDate.month))};
    // The search begins at start's reading on the clock as it was a day earlier, when that is
    // the earlier one: a minute the clocks skipped since then runs at its instant before the
    // change, which may lie after start. So the 02:30 of the spring day runs at 03:30 also when
    // the search begins at 03:10, and where the jump skips the last hour of the previous date
    // (23:00 to 00:00), its minutes still run after midnight. Candidates before start are passed
    // over.
    const int64_t firstWall = start + std::min(offsetAt(start), offsetAt(start - kDaySeconds));
    const Date startDate = DateOfWall(firstWall);

    // Walking wall-clock minutes in order gives their instants in order, except where the clocks
    // jump forward: a skipped minute lands after the jump, among minutes that come later on the
    // wall clock. So a candidate is the answer only once no later wall-clock minute can be
    // earlier: when the walk reaches the candidate's own reading.
    std::optional<int64_t> best;
    int64_t bestWall = 0;
    Date day = startDate;
    for (int n = 0; n < 2928; ++n, day.Advance()) {
        if (day.After(limit)) break;
        if (best && WallOfDate(day) >= bestWall) break;
        if (!month.allowed[static_cast<size_t>(day.month)]) continue;
        const bool weekdayAllowed = day_of_week.allowed[static_cast<size_t>(day.Weekday())];
        // A day field that begins with "*" leaves the choice to the weekday field alone.
        const bool matches = day_of_month.any ? (day_of_week.any || weekdayAllowed)
                                              : (day_of_month.allowed[static_cast<size_t>(day.day)] ||
                                                 (weekdayAllowed && !day_of_week.any));
        if (!matches) continue;
        const int64_t dayWall = WallOfDate(day);
        for (int h = 0; h <= 23; ++h) {
            if (!hour.allowed[static_cast<size_t>(h)]) continue;
            for (int m = 0; m <= 59; ++m) {
                if (!minute.allowed[static_cast<size_t>(m)]) continue;
                const int64_t wall = dayWall + h * 3600 + m * 60;
                if (wall < firstWall) continue;
                if (best && wall >= bestWall) return best;
                const int64_t at = LocalMinuteInstant(wall, offsetAt);
                if (at < start || (best && at >= *best)) continue;
                best = at;
                bestWall = at + offsetAt(at);
            }
        }
    }
    return best;
}

std::optional<ClockTime> ParseClockTime(const std::string& text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    auto part = [&](size_t at) -> std::optional<int> {
        int value = 0;
        const char* begin = text.data() + at;
        const auto [end, ec] = std::from_chars(begin, begin + 2, value);
        if (ec != std::errc() || end != begin + 2) return std::nullopt;
        return value;
    };
    const auto hour = part(0);
    const auto minute = part(3);
    if (!hour || !minute) return std::nullopt;
    if (static_cast<unsigned>(*hour) > 23 || static_cast<unsigned>(*minute) > 59) return std::nullopt;
    return ClockTime{*hour, *minute};
}
