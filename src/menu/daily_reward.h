#pragma once
// When the daily reward is due: the hours from now back to the last reward, on the UTC time line
// so that a change of time zone neither brings a reward early nor holds it back.
#include "platform/core/datetime.h"

namespace dustrun::menurules {

struct DailyRewardDue {
    double hours = 0.0;          // last reward minus now; negative when it lies in the past
    bool restartStreak = false;  // more than 48 hours have passed
    bool pay = false;            // more than 24 hours have passed
};

// A time without an offset (the seed date of a new profile) counts as UTC.
DailyRewardDue CheckDailyReward(const DateTime& last, const DateTime& now);

}  // namespace dustrun::menurules
