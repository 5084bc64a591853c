/*
 * Writes far more lines than the debug log keeps and checks that the oldest are dropped while the
 * newest stay, clearing the shared log before and after.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace dustrun {
namespace {

TEST(DebugLog, KeepsTheNewestLinesOfALongSession) {
    DebugLog::Clear();
    for (int i = 0; i < 100000; ++i) DebugLog::Write("line " + std::to_string(i));
    EXPECT_LE(DebugLog::Lines().size(), 40000u);
    EXPECT_EQ(DebugLog::Lines().back(), "line 99999");
    EXPECT_TRUE(DebugLog::Contains("line 80000"));
    EXPECT_NE(DebugLog::Lines().front(), "line 0");
    DebugLog::Clear();
}

}  // namespace
}  // namespace dustrun
