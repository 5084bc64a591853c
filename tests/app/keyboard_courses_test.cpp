// Every course can be driven by hand: the keyboard driver (a new player on the arrow keys, a
// quarter of a second late, following the road the minimap shows) takes the first car of a
// fresh profile round each course and finishes it, the rally inside its time limit. A change
// to the map that makes a course undrivable by keyboard fails here.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/race_run.h"

namespace dustrun {
namespace {

// What went wrong on the way, for the failure message.
std::string Mishaps(const RaceRun& d) {
    std::string out;
    for (const Json& e : d.events) {
        const std::string kind = e.value("event", "");
        if (kind == "off road" || kind == "hit" || kind == "reset" || kind == "put back" ||
            kind == "stood still")
            out += e.dump() + "\n";
    }
    return out;
}

RaceRun DriveByKeys(const std::string& mode, double roamSeconds) {
    RaceOptions o;
    o.mode = mode;  // no car, no wins: the fresh profile's own
    o.keys = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.roamSeconds = roamSeconds;
    o.recording = false;
    return RunRaceForEvents(o);
}

struct Course {
    const char* mode;
    double roamSeconds;  // free roam never ends: long enough for a lap of its loop
};

void PrintTo(const Course& c, std::ostream* os) { *os << c.mode; }

class KeyboardCourse : public ::testing::TestWithParam<Course> {};

TEST_P(KeyboardCourse, IsFinishedByKeyboardFromAFreshProfile) {
    const Course& c = GetParam();
    const RaceRun d = DriveByKeys(c.mode, c.roamSeconds);
    ASSERT_EQ(d.code, 0) << d.errors << Mishaps(d);
    EXPECT_EQ(d.Last("start")["car"], 0) << "the first car a new player has";
    const std::string mode = c.mode;
    if (mode == "freeroam") {
        EXPECT_GE(d.All("loop").size(), 1u) << "once round the dirt loop\n" << Mishaps(d);
    } else {
        ASSERT_FALSE(d.Last("finish").is_null()) << Mishaps(d);
        if (mode == "rally") {
            EXPECT_EQ(d.Last("decided")["result"], "in time") << Mishaps(d);
        }
        if (mode == "lap") {
            EXPECT_EQ(d.All("lap").size(), 3u);
        }
    }
    // Stuck for good would have ended the run; a course that needs the reset key is not one
    // a player can follow.
    EXPECT_EQ(d.Last("course")["resets"], 0) << Mishaps(d);
}

INSTANTIATE_TEST_SUITE_P(Courses, KeyboardCourse,
                         ::testing::Values(Course{"race", 0.0}, Course{"lap", 0.0},
                                           Course{"rally", 0.0}, Course{"freeroam", 180.0}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace dustrun
