#include "menu/daily_reward.h"

#include <gtest/gtest.h>

namespace dustrun::menurules {
namespace {

DateTime At(int day, int hour, int minute, int offsetMinutes) {
    return DateTime::FromCivil(2026, 3, day, hour, minute, 0, 0, DateTime::Kind::Local,
                               offsetMinutes);
}

TEST(DailyReward, IsDueByTheInstantsNotTheLocalClockReadings) {
    const struct {
        const char* what;
        DateTime last, now;
        double hours;
        bool restart, pay;
    } cases[] = {
        // A change of time zone: the offsets tell the real span.
        {"28.5 h across +05:30 to +00:00", At(1, 10, 0, 330), At(2, 9, 0, 0), -28.5, false, true},
        {"20.5 h across +00:00 to +05:30", At(1, 9, 0, 0), At(2, 11, 0, 330), -20.5, false, false},
        {"the same instant read at -12:00 and +14:00", At(1, 12, 0, -720), At(2, 14, 0, 840), 0.0,
         false, false},
        // Exactly 24 or 48 hours do not count.
        {"exactly 24 h", At(1, 9, 0, 330), At(2, 9, 0, 330), -24.0, false, false},
        {"a minute over 24 h", At(1, 9, 0, 330), At(2, 9, 1, 330), -24.0 - 1.0 / 60, false, true},
        {"exactly 48 h", At(1, 9, 0, 330), At(3, 9, 0, 330), -48.0, false, true},
        {"a minute over 48 h", At(1, 9, 0, 330), At(3, 9, 1, 330), -48.0 - 1.0 / 60, true, true},
        // The clock set back: the last reward lies ahead and nothing is paid or restarted.
        {"last reward 30 h ahead", At(3, 15, 0, 330), At(2, 9, 0, 330), 30.0, false, false},
        {"last reward 50 h ahead", At(4, 11, 0, 330), At(2, 9, 0, 330), 50.0, false, false},
        // The seed date of a new profile has no offset: it counts as UTC.
        {"the seed date", DateTime::FromCivil(2026, 3, 1, 0, 0, 0), At(1, 5, 30, 330), 0.0, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DailyRewardDue due = CheckDailyReward(c.last, c.now);
        EXPECT_NEAR(due.hours, c.hours, 1e-9);
        EXPECT_EQ(due.restartStreak, c.restart);
        EXPECT_EQ(due.pay, c.pay);
    }
}

}  // namespace
}  // namespace dustrun::menurules
