// The desktop's way to open the store page: xdg-open's verdict counts, not the fork. A stand-in
// xdg-open on the PATH plays each case, so no browser is ever started.
#include "desktop/browser_opener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace dustrun {
namespace {

TEST(BrowserOpener, TheOpenersExitSaysWhetherAPageOpened) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case {
        const char* script;  // the stand-in's body, or null for none on the PATH
        bool opened;
    };
    const Case cases[] = {
        {nullptr, false},   // no xdg-open at all
        {"exit 3", false},  // xdg-open found no browser
        {"exit 0", true},   // a browser took the page
        {"test \"$1\" = 'https://example.org/a b' && exit 0; exit 1", true},  // one argument
    };
    for (const Case& c : cases) {
        test::TempDir bin;
        if (c.script) {
            const auto file = bin.path() / "xdg-open";
            std::ofstream(file) << "#!/bin/sh\n" << c.script << "\n";
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        }
        setenv("PATH", (bin.path().string() + ":/bin:/usr/bin").c_str(), 1);
        if (!c.script) setenv("PATH", bin.path().c_str(), 1);
        EXPECT_EQ(OpenInBrowser("https://example.org/a b"), c.opened)
            << (c.script ? c.script : "no xdg-open");
    }
    setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace dustrun
