/*
 * Checks DateTime as a count of ticks since 0001-01-01 with a kind and an offset, then the
 * LocalClock that hands such values out. Known days anchor the arithmetic first; the text tests
 * then go from value to ISO text and back, and the last DateTime test covers differences between
 * zones. The clock is tested both while it follows the system and after Set or Advance has fixed
 * it.
 */
#include "platform/core/datetime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace dustrun {
namespace {

using Kind = DateTime::Kind;

TEST(DateTime, CivilArithmeticMatchesKnownDays) {
    // 1970-01-01 is day 719162 after 0001-01-01 in the proleptic Gregorian calendar.
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1, 0, 0, 0).ticks, 719162 * DateTime::kTicksPerDay);
    // The count starts at 0 on 0001-01-01, so the second day is exactly one day of ticks.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 2, 0, 0, 0).ticks, DateTime::kTicksPerDay);
    // 1900 is not a leap year, 2000 is.
    EXPECT_EQ(DateTime::FromCivil(1900, 3, 1, 0, 0, 0).ticks -
                  DateTime::FromCivil(1900, 2, 28, 0, 0, 0).ticks,
              DateTime::kTicksPerDay);
    // Two days, since 29 February lies between them.
    EXPECT_EQ(DateTime::FromCivil(2000, 3, 1, 0, 0, 0).ticks -
                  DateTime::FromCivil(2000, 2, 28, 0, 0, 0).ticks,
              2 * DateTime::kTicksPerDay);
    // Unix time 1700000000 is 2023-11-14T22:13:20Z.
    EXPECT_EQ(DateTime::FromCivil(2023, 11, 14, 22, 13, 20).ticks,
              DateTime::FromCivil(1970, 1, 1, 0, 0, 0).ticks +
                  1'700'000'000LL * DateTime::kTicksPerSecond);
}

// Each case is checked in both directions. A Local value writes its offset, given in minutes: 330
// becomes +05:30 and -480 becomes -08:00, while 0 is still written as +00:00 and not as Z. Utc
// ends in Z, and a value without a kind ends after the fraction. The fraction counts ticks, so 5
// is written .0000005.
TEST(DateTime, IsoTextHasSevenFractionDigitsAndTheZoneOfItsKind) {
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, Kind::Local, 330),
         "2026-03-01T09:00:00.0000000+05:30"},
        {DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 5, Kind::Local, -480),
         "2026-03-01T09:00:00.0000005-08:00"},
        {DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, Kind::Local, 0),
         "2026-03-01T09:00:00.0000000+00:00"},
        {DateTime::FromCivil(2024, 2, 29, 23, 59, 59, 9999999, Kind::Utc),
         "2024-02-29T23:59:59.9999999Z"},
        {DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 9999999), "9999-12-31T23:59:59.9999999"},
        {DateTime::MinValue(), "0001-01-01T00:00:00.0000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIso(), c.text);
        EXPECT_EQ(DateTime::ParseIso(c.text), c.value) << c.text;
    }
}

// Missing digits count as zeros on the right: .5 is 5000000 ticks and .123 is 1230000. Text
// without a zone parses as Unspecified.
TEST(DateTime, ParsingAcceptsShortFractions) {
    const struct {
        const char* text;
        std::int64_t fraction;
    } cases[] = {{"2026-03-01T09:00:00", 0},
                 {"2026-03-01T09:00:00.5", 5000000},
                 {"2026-03-01T09:00:00.123", 1230000},
                 {"2026-03-01T09:00:00.0000001", 1}};
    const std::int64_t base = DateTime::FromCivil(2026, 3, 1, 9, 0, 0).ticks;
    for (const auto& c : cases) {
        const auto parsed = DateTime::ParseIso(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->ticks, base + c.fraction) << c.text;
        EXPECT_EQ(parsed->kind, Kind::Unspecified);
    }
}

// The cases break the layout, the calendar or a range: missing or short parts, a space for the T,
// 29 February in a common year, hour 24, second 60, a point with no digits or with eight, an
// offset without its colon or too large, and extra characters at either end.
TEST(DateTime, ParsingRefusesMalformedText) {
    for (const char* text : {
             "",
             "2026-03-01",
             "2026-03-01 09:00:00",
             "26-03-01T09:00:00",
             "2026-3-01T09:00:00",
             "0000-01-01T00:00:00",
             "2026-13-01T09:00:00",
             "2026-00-01T09:00:00",
             "2025-02-29T09:00:00",
             "2026-04-31T09:00:00",
             "2026-03-01T24:00:00",
             "2026-03-01T09:60:00",
             "2026-03-01T09:00:60",
             "2026-03-01T09:00:00.",
             "2026-03-01T09:00:00.12345678",
             "2026-03-01T09:00:00Zjunk",
             "2026-03-01T09:00:00+0530",
             "2026-03-01T09:00:00+15:00",
             "2026-03-01T09:00:00+05:60",
             " 2026-03-01T09:00:00",
         }) {
        EXPECT_FALSE(DateTime::ParseIso(text)) << text;
    }
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
    // One 400-year cycle holds every calendar pattern there is.
    const std::int64_t start = DateTime::FromCivil(1900, 1, 1, 0, 0, 0).ticks;
    // 146097 days are 400 * 365 plus 97 leap days.
    for (std::int64_t day = 0; day < 146097; ++day) {
        DateTime t;
        // 12345 ticks are 1.2345 ms past midnight, so a fraction makes the round trip too.
        t.ticks = start + day * DateTime::kTicksPerDay + 12345;
        const auto back = DateTime::ParseIso(t.ToIso());
        // ASSERT stops at the first bad day instead of reporting thousands, and keeps the next
        // line from reading an empty result.
        ASSERT_TRUE(back) << t.ToIso();
        ASSERT_EQ(back->ticks, t.ticks) << t.ToIso();
    }
}

TEST(DateTime, DifferencesAreOnTheUtcTimeLine) {
    const DateTime india = DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, Kind::Local, 330);
    const DateTime utc = DateTime::FromCivil(2026, 3, 1, 3, 30, 0, 0, Kind::Utc);
    // 09:00 at +05:30 is 03:30 UTC, so the two are the same instant.
    EXPECT_EQ(india.SecondsSince(utc), 0.0);
    EXPECT_EQ(india.AddSeconds(86400).SecondsSince(india), 86400.0);

    const DateTime late = DateTime::FromCivil(2025, 12, 31, 23, 59, 59, 0, Kind::Local, 330);
    // The carry runs through second, day, month and year, and the offset stays.
    EXPECT_EQ(late.AddSeconds(1.5).ToIso(), "2026-01-01T00:00:00.5000000+05:30");
    // One tick back, the smallest step there is; it must not be lost in rounding.
    EXPECT_EQ(late.AddSeconds(-0.0000001).ToIso(), "2025-12-31T23:59:58.9999999+05:30");
}

TEST(LocalClock, FollowsTheSystemUntilSetThenStandsStill) {
    LocalClock clock;
    EXPECT_FALSE(clock.IsFixed());
    const std::time_t before = std::time(nullptr);
    const DateTime now = clock.Now();
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(now.kind, Kind::Local);
    EXPECT_EQ(now.offsetMinutes, local.tm_gmtoff / 60);
    const DateTime epoch = DateTime::FromCivil(1970, 1, 1, 0, 0, 0, 0, Kind::Utc);
    // The system time was read first and in whole seconds, so the clock may be up to a second
    // ahead even without delay; 2 s leaves room for that.
    EXPECT_NEAR(now.SecondsSince(epoch), static_cast<double>(before), 2.0);

    const DateTime fixed = DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, Kind::Local, 330);
    clock.Set(fixed);
    EXPECT_TRUE(clock.IsFixed());
    EXPECT_EQ(clock.Now(), fixed);
    clock.Advance(86400);
    EXPECT_EQ(clock.Now().ToIso(), "2026-03-02T09:00:00.0000000+05:30");
    // Two reads agree because a fixed clock moves only through Set and Advance.
    EXPECT_EQ(clock.Now(), clock.Now());
}

// Advance on a clock that still follows the system takes the present time, adds the hour and holds
// the result.
TEST(LocalClock, AdvancingTheSystemClockFixesIt) {
    LocalClock clock;
    const DateTime before = clock.Now();
    clock.Advance(3600);
    EXPECT_TRUE(clock.IsFixed());
    EXPECT_NEAR(clock.Now().SecondsSince(before), 3600.0, 2.0);
}

}  // namespace
}  // namespace dustrun
