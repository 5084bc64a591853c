#pragma once
// Calendar date-times at 100 ns resolution ("ticks" since 0001-01-01T00:00:00), as the
// save files keep them, and the injectable local clock the game reads "now" from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dustrun {

struct DateTime {
    enum class Kind { Unspecified, Utc, Local };

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    std::int64_t ticks = 0;  // wall-clock time in the value's own zone, 100 ns units
    int offsetMinutes = 0;   // UTC offset of the wall-clock time, minutes east of UTC
    Kind kind = Kind::Unspecified;

    static DateTime MinValue() { return {}; }
    // 9999-12-31T23:59:59.9999999, the last value the four-digit year of the ISO form holds.
    static DateTime MaxValue() { return {3'155'378'975'999'999'999, 0, Kind::Unspecified}; }
    static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                              std::int64_t fractionTicks = 0, Kind kind = Kind::Unspecified,
                              int offsetMinutes = 0);

    // "2026-03-01T09:00:00.0000000+05:30" for a local value, "...Z" for UTC,
    // no suffix when unspecified.
    std::string ToIso() const;
    // Accepts the form above, with 0 to 7 fractional digits; nullopt when malformed.
    static std::optional<DateTime> ParseIso(std::string_view text);

    // Ticks on the UTC time line (local wall time minus offset).
    std::int64_t UtcTicks() const { return ticks - offsetMinutes * 60 * kTicksPerSecond; }
    // Clamped to MinValue..MaxValue (NaN moves nothing), so no step overflows the ticks.
    DateTime AddSeconds(double seconds) const;
    // Signed difference in seconds, on the UTC time line.
    double SecondsSince(const DateTime& earlier) const;

    bool operator==(const DateTime& o) const {
        return ticks == o.ticks && offsetMinutes == o.offsetMinutes && kind == o.kind;
    }
};

// The device's local date-time. Follows the system clock until set; a scenario sets "now" and
// moves it, and it then stands still between moves so runs are reproducible.
class LocalClock {
  public:
    DateTime Now() const;
    void Set(const DateTime& now);
    void Advance(double seconds);
    bool IsFixed() const { return fixed_.has_value(); }

  private:
    std::optional<DateTime> fixed_;
};

}  // namespace dustrun
