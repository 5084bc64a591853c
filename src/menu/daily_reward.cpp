#include "menu/daily_reward.h"

namespace dustrun::menurules {

DailyRewardDue CheckDailyReward(const DateTime& last, const DateTime& now) {
    DailyRewardDue due;
    due.hours = last.SecondsSince(now) / 3600.0;
    // Exactly 24 or 48 hours do not count.
    due.restartStreak = due.hours < -48.0;
    due.pay = due.hours < -24.0;
    return due;
}

}  // namespace dustrun::menurules
