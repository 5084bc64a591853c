// The desktop's way to open the store page: xdg-open's verdict counts, not the fork, and the
// launch never waits for it. A stand-in xdg-open on the PATH plays each case, so no browser is
// ever started.
#include "desktop/browser_opener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace dustrun {
namespace {

using namespace std::chrono_literals;

// The verdict, asked as the frames would ask it (every 10 ms, for at most 10 s).
std::optional<bool> AwaitVerdict(const UrlOpener::Verdict& verdict) {
    for (int i = 0; i < 1000; ++i) {
        if (std::optional<bool> v = verdict()) return v;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

struct StandIn {
    test::TempDir bin;
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // `script`: the stand-in's body, or null for none on the PATH.
    explicit StandIn(const char* script) {
        if (script) {
            const auto file = bin.path() / "xdg-open";
            std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
            setenv("PATH", (bin.path().string() + ":/bin:/usr/bin").c_str(), 1);
        } else {
            setenv("PATH", bin.path().c_str(), 1);
        }
    }
    ~StandIn() { setenv("PATH", path.c_str(), 1); }
};

TEST(BrowserOpener, TheOpenersExitSaysWhetherAPageOpened) {
    struct Case {
        const char* script;
        bool opened;
    };
    const Case cases[] = {
        {nullptr, false},   // no xdg-open at all
        {"exit 3", false},  // xdg-open found no browser
        {"exit 0", true},   // a browser took the page
        {"test \"$1\" = 'https://example.org/a b' && exit 0; exit 1", true},  // one argument
    };
    for (const Case& c : cases) {
        StandIn standIn(c.script);
        EXPECT_EQ(AwaitVerdict(LaunchBrowser("https://example.org/a b")), c.opened)
            << (c.script ? c.script : "no xdg-open");
    }
}

TEST(BrowserOpener, ABrowserStillStartingIsNotWaitedFor) {
    StandIn standIn("sleep 5");
    const UrlOpener::Verdict verdict = LaunchBrowser("https://example.org/", 100ms);
    EXPECT_EQ(verdict(), std::nullopt) << "the launch came back before xdg-open decided";
    EXPECT_EQ(AwaitVerdict(verdict), true) << "still running after the wait: a browser starts";
    EXPECT_EQ(verdict(), true) << "and it stays decided";
}

}  // namespace
}  // namespace dustrun
