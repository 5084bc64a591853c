// Every number option of the command line is checked before anything runs or is written: the
// message names the option, the value and the range, and the exit code is 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace dustrun {
namespace {

// Runs the command line inside the test process and returns its exit code. The program name goes
// first because argument parsing starts after argv[0]. What the command wrote to stderr replaces
// the contents of err.
int RunDustrun(std::vector<std::string> args, std::string& err) {
    args.insert(args.begin(), "dustrun");
    std::vector<char*> argv;
    // argv borrows the strings of args, which is this function's own copy and outlives the call.
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int rc = RunCommandLine(static_cast<int>(argv.size()), argv.data());
    // The text is dropped, but it must be fetched: that ends the capture, and GoogleTest aborts
    // when a second one starts while the first is open.
    testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return rc;
}

TEST(CommandLine, BadNumbersAndSaveFoldersExitWithTwoNamingWhatAndWhy) {
    test::TempDir dir;
    dir.Write("a-file", "not a folder");
    const std::string saves = (dir.path() / "saves").string();
    const std::string file = (dir.path() / "a-file").string();
    // Both time options share this range, one day of 24 * 3600 seconds. The value is quoted as
    // typed, so 1e400 must appear as such and not as the infinity it overflows to. NaN needs care
    // because it compares false with both ends of the range.
    const std::string seconds = "expected a number from 0 to 86400, found ";
    // Several values lie just outside their range: 18 for a car from 0 to 17, 86401 seconds, and
    // 2147483648, one more than a 32-bit int holds. The last cases give a file, or a path that
    // leads through one, as the save folder.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said;  // each must be in the message
    } cases[] = {
        {{"race", "--mode", "freeroam", "--roam-seconds", "nan"},
         {"--roam-seconds", seconds + "nan"}},
        {{"race", "--mode", "freeroam", "--roam-seconds", "inf"},
         {"--roam-seconds", seconds + "inf"}},
        {{"race", "--mode", "race", "--max-seconds", "1e400"},
         {"--max-seconds", seconds + "1e400"}},
        {{"race", "--mode", "race", "--max-seconds", "-1"}, {"--max-seconds", seconds + "-1"}},
        {{"race", "--mode", "race", "--max-seconds", "86401"},
         {"--max-seconds", seconds + "86401"}},
        {{"race", "--mode", "race", "--max-seconds", "10s"}, {"--max-seconds", seconds + "10s"}},
        // No assets: were the option let through, the game would stop at once instead of running
        // without end.
        {{"--headless", "--frames", "-1", "--assets", saves},
         {"--frames", "from 0 to 2147483647, found -1"}},
        {{"race", "--mode", "race", "--frames", "-1"}, {"--frames", "found -1"}},
        {{"race", "--mode", "race", "--car", "18", "--save-dir", saves},
         {"--car", "expected a whole number from 0 to 17, found 18"}},
        {{"race", "--mode", "race", "--car", "-1", "--save-dir", saves}, {"--car", "found -1"}},
        {{"race", "--mode", "race", "--car", "2.5", "--save-dir", saves}, {"--car", "found 2.5"}},
        {{"race", "--mode", "race", "--wins", "2147483648", "--save-dir", saves},
         {"--wins", "from 0 to 2147483647, found 2147483648"}},
        {{"race", "--mode", "race", "--wins", "-1", "--save-dir", saves}, {"--wins", "found -1"}},
        {{"--seed", "-1"}, {"--seed", "from 0 to 18446744073709551615, found -1"}},
        {{"--scene", "two"}, {"--scene", "found two"}},
        {{"--quality", "3"}, {"--quality", "from 0 to 2, found 3"}},
        // A file where the saves would go: said at once, not as a race that never ends.
        {{"race", "--mode", "race", "--autopilot", "--headless", "--save-dir", file},
         {"--save-dir", file + " is not a folder"}},
        {{"--headless", "--frames", "1", "--save-dir", file + "/inner"},
         {"--save-dir", file + " is not a folder"}},
        {{"save", "--save-dir", file, "list"}, {"--save-dir", file + " is not a folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string err;
        EXPECT_EQ(RunDustrun(c.args, err), 2);
        // The parts are looked for one by one, so the wording between them is free to change.
        for (const std::string& part : c.said) EXPECT_NE(err.find(part), std::string::npos) << err;
        // All cases share this path and none may create it; once one does, those after it fail
        // here as well.
        EXPECT_FALSE(std::filesystem::exists(saves)) << "something was written to the profile";
    }
}

// Both ends of a range belong to it: zero roam seconds is the low end, while the wins and the car
// are at the top of theirs.
TEST(CommandLine, TheTopWinCountIsTakenAndKept) {
    test::TempDir dir;
    const std::string saves = (dir.path() / "saves").string();
    std::string err;
    EXPECT_EQ(RunDustrun({"race", "--mode", "freeroam", "--headless", "--roam-seconds", "0",
                          "--wins", "2147483647", "--car", "17", "--save-dir", saves},
                         err),
              0)
        << err;
    // A new store on the same folder reads what the command left on disk. The exact number shows
    // that no win was added, which would overflow, and that it did not pass through a float, which
    // would round it to 2147483648.
    EXPECT_EQ(SaveStore(saves).LoadInt("racewins"), 2147483647);
    EXPECT_EQ(SaveStore(saves).LoadInt("currentcar"), 17);
}

}  // namespace
}  // namespace dustrun
