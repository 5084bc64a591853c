// `dustrun race` and `dustrun save` on a profile that cannot be written: the real cause and a
// non-zero exit, nothing written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/save/save_store.h"
#include "support/failing_disk.h"

namespace dustrun {
namespace {

struct CommandRun {
    int code = -1;
    std::string output;
};

CommandRun Dustrun(const std::string& args) {
    CommandRun r;
    FILE* p = ::popen((std::string(DUSTRUN_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SaveFailureCommands, SayTheDiskAndExitNonZero) {
    using Kind = test::FailingDisk::Kind;
    for (const Kind kind : {Kind::Full, Kind::ReadOnly}) {
        SCOPED_TRACE(kind == Kind::Full ? "full" : "read-only");
        test::FailingDisk disk;
        const std::string folder = disk.folder().string();
        const std::string reason = disk.Break(kind);

        // A fresh profile does not fit: the disk is to blame, not the autopilot.
        const CommandRun race =
            Dustrun("race --mode race --autopilot --headless --save-dir " + folder);
        EXPECT_EQ(race.code, 3) << race.output;
        EXPECT_NE(
            race.output.find("dustrun race: cannot write the profile in " + folder + ": " + reason),
            std::string::npos)
            << race.output;
        EXPECT_EQ(race.output.find("autopilot"), std::string::npos) << race.output;

        const CommandRun set = Dustrun("save set money float 5 --save-dir " + folder);
        EXPECT_EQ(set.code, 1) << set.output;
        EXPECT_NE(set.output.find("could not write \"money\""), std::string::npos) << set.output;
        EXPECT_NE(set.output.find(reason), std::string::npos) << set.output;

        disk.Mend();
        EXPECT_TRUE(SaveStore(disk.folder()).Keys().empty()) << "nothing half written";
    }
}

}  // namespace
}  // namespace dustrun
