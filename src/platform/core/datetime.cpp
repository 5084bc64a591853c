/*
 * Converts between tick counts and calendar dates, reads and writes the ISO form, and supplies the
 * current local time. Dates pass through a pair of inverse day-count functions based on
 * 1970-01-01, shifted so that tick 0 starts year 1. Ticks hold wall time in the value's own zone,
 * and the offset is taken off only when two values are subtracted. ParseIso() checks the ranges
 * before it calls FromCivil(), which checks none. The clock follows the system until a time is
 * stored, then returns that time.
 */
#include "platform/core/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace dustrun {
namespace {

constexpr std::int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;

// Days from 1970-01-01 in the proleptic Gregorian calendar; exact for any year, including
// years before 1 (era arithmetic in 400-year cycles of 146097 days).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end: January 2024 becomes
    // month 10 of 2023.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds toward zero, so negative years are shifted first: -1 gives era -1,
    // which keeps yoe at 399 and not below zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                    // [0, 399]
    // The fraction yields the days before each month counted from March: April (1) gives 155 / 5 =
    // 31, May (2) gives 308 / 5 = 61.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    // 719468 moves day 0 from 0000-03-01 to 1970-01-01. For that date era is 4 and doe is 135080,
    // so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of a cycle, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula: day 31 gives 157 / 153 = 1, which is April, and the next line
    // makes it the 1st.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a March-based year, so they belong to the next calendar year.
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Tick 0 is 0001-01-01T00:00:00.
constexpr std::int64_t kDaysBeforeYearOne = DaysFromCivil(1, 1, 1);
// Checks at compile time that the two conversions agree on the year of the first day.
static_assert(CivilFromDays(kDaysBeforeYearOne).year == 1);

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table directly.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Rounds down where the signs differ. Tick -1 then falls on day -1 with a time of day just
    // before midnight, not on day 0 with a negative time.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Reads exactly `count` decimal digits at `pos`, advancing it.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    // On failure neither the position nor the output changes. Signs and spaces do not count as
    // digits.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t fractionTicks, Kind kind, int offsetMinutes) {
    const std::int64_t days = DaysFromCivil(year, month, day) - kDaysBeforeYearOne;
    DateTime t;
    t.ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
              second * kTicksPerSecond + fractionTicks;
    t.kind = kind;
    // Only a local value keeps an offset; for the other kinds it is zeroed, so UtcTicks() returns
    // their ticks unchanged.
    t.offsetMinutes = kind == Kind::Local ? offsetMinutes : 0;
    return t;
}

std::string DateTime::ToIso() const {
    const std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    std::int64_t rest = ticks - days * kTicksPerDay;
    const Civil date = CivilFromDays(days + kDaysBeforeYearOne);
    const int hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    const int minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    const int second = static_cast<int>(rest / kTicksPerSecond);
    const long long fraction = rest % kTicksPerSecond;

    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%07lld",
                          static_cast<long long>(date.year), date.month, date.day, hour, minute,
                          second, fraction);
    std::string out(buf, static_cast<std::size_t>(n));
    if (kind == Kind::Utc) {
        out += 'Z';
    } else if (kind == Kind::Local) {
        // The sign is written apart from the digits, because -30 / 60 is 0 and would lose it: -30
        // becomes "-00:30".
        const int abs = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', abs / 60,
                          abs % 60);
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, minute) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, second))
        return std::nullopt;
    // The month is tested before DaysInMonth() uses it as an index. 2023-02-29 and a leap second
    // of 60 are both refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7) {
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction to ticks: ".5" reads as 5 and becomes 5000000, half a second.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }

    Kind kind = Kind::Unspecified;
    int offset = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
        kind = Kind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos] == '-';
        ++pos;
        int oh = 0, om = 0;
        if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, om))
            return std::nullopt;
        // Real zones lie within -12:00 .. +14:00; anything wider is not a time zone.
        if (oh > 14 || om > 59 || oh * 60 + om > 14 * 60) return std::nullopt;
        kind = Kind::Local;
        // The sign covers the minutes as well: "-05:30" is -330.
        offset = (negative ? -1 : 1) * (oh * 60 + om);
    }
    // Anything left over fails the whole text, including an eighth fraction digit, which the loop
    // above leaves unread.
    if (pos != text.size()) return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second, fraction, kind, offset);
}

DateTime DateTime::AddSeconds(double seconds) const {
    DateTime t = *this;
    // Every comparison below would be false for NaN, and it would reach llround, which has no
    // defined result for it.
    if (std::isnan(seconds)) return t;
    const double last = static_cast<double>(MaxValue().ticks);
    const double target =
        static_cast<double>(ticks) + seconds * static_cast<double>(kTicksPerSecond);
    // The range is tested in double first, so infinities and huge steps end in these two branches
    // and never reach llround.
    if (target <= 0) {
        t.ticks = 0;
    } else if (target >= last) {
        t.ticks = MaxValue().ticks;
    } else {
        // Exact for the steps the game takes: adding in ticks keeps small moves from rounding
        // through a double of the whole date.
        t.ticks += std::llround(seconds * static_cast<double>(kTicksPerSecond));
        // Doubles near the top of the range are 512 ticks apart, so the test above is only
        // approximate there; this clamp settles the exact edge.
        t.ticks = std::clamp(t.ticks, std::int64_t{0}, MaxValue().ticks);
    }
    return t;
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracts as integers before converting, so a small difference between two late dates keeps
    // its full precision.
    return static_cast<double>(UtcTicks() - earlier.UtcTicks()) /
           static_cast<double>(kTicksPerSecond);
}

DateTime LocalClock::Now() const {
    if (fixed_) return *fixed_;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    // The fields count years from 1900 and months from 0, hence the additions below; dividing the
    // nanoseconds by 100 gives ticks.
    localtime_r(&now.tv_sec, &local);
    // The wall time comes from the broken-down fields, so it is exact even where the zone's
    // offset is not a whole number of minutes (historic local mean times).
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec, now.tv_nsec / 100, DateTime::Kind::Local,
                               static_cast<int>(local.tm_gmtoff / 60));
}

// The value is returned as given, with its kind and offset, until the next Set() or Advance();
// neither goes back to the system clock.
void LocalClock::Set(const DateTime& now) { fixed_ = now; }

// Moving a clock that still follows the system fixes it at "now plus seconds": a scenario that
// skips ahead wants a stable time from then on.
void LocalClock::Advance(double seconds) { fixed_ = Now().AddSeconds(seconds); }

}  // namespace dustrun
