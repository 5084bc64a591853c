// The assets folder is found beside the binary (installed or in a build folder of the checkout)
// or named with --assets; when none serves, one message lists every folder tried and why.
#include "app/asset_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "support/temp_dir.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

// The scene this list names is never written by these tests, so a folder counts as usable on its
// build.json alone.
constexpr const char* kBuildList = R"({"scenes": {"0": "scenes/menu.json"}})";

TEST(AssetFolder, ProblemsNameWhatIsWrong) {
    test::TempDir dir;
    dir.Write("good/build.json", kBuildList);
    dir.Write("empty/readme.txt", "no build list here");
    dir.Write("a-file", "not a folder");
    // This makes build.json itself a folder, which a check for mere existence would accept.
    fs::create_directories(dir.path() / "odd/build.json");
    // Each text is the whole message, not a part of it. "a-file/inner" leads through a regular
    // file, where the system answers "not a directory"; that too has to come out as "does not
    // exist".
    struct Case {
        std::string folder;
        std::string problem;  // empty: usable
    } cases[] = {
        {"good", ""},
        {"missing", "does not exist"},
        {"a-file", "is not a folder"},
        {"a-file/inner", "does not exist"},
        {"empty", "holds no build.json"},
        {"odd", "its build.json is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // No value means the folder can be used; value_or turns that into the empty text, so one
        // table covers good and bad folders.
        const auto problem = AssetFolderProblem(dir.path() / c.folder);
        EXPECT_EQ(problem.value_or(""), c.problem);
    }
}

TEST(AssetFolder, AnUnreadableFolderIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    test::TempDir dir;
    dir.Write("locked/build.json", kBuildList);
    // Without any permission even build.json inside cannot be looked up, and the answer must not
    // be that the folder holds none.
    fs::permissions(dir.path() / "locked", fs::perms::none);
    const auto problem = AssetFolderProblem(dir.path() / "locked");
    // The permissions come back before the first assertion: ASSERT_TRUE leaves the test when it
    // fails, and a locked folder could not be listed by a later clean-up.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("cannot be read"), std::string::npos) << *problem;
}

// An empty first argument asks for the search, and the second is the folder of the binary, which
// need not exist. Each step takes away or bypasses the winner of the one before, so the order
// shows. Paths compare by their text, so the result must not keep a "games/.." inside it.
TEST(AssetFolder, InstalledLayoutComesBeforeTheCheckoutsAssets) {
    test::TempDir dir;
    const fs::path root = dir.path();
    std::ostringstream err;
    // Installed: PREFIX/games/dustrun reads PREFIX/share/games/dustrun, even with assets/ there.
    dir.Write("share/games/dustrun/build.json", kBuildList);
    dir.Write("assets/build.json", kBuildList);
    EXPECT_EQ(FindAssetFolder("", root / "games", err), root / "share/games/dustrun");
    // A build folder anywhere: its own assets (the link CMake makes) before its parent's.
    fs::remove_all(root / "share");
    dir.Write("out/assets/build.json", kBuildList);
    EXPECT_EQ(FindAssetFolder("", root / "out", err), root / "out/assets");
    // A build folder of the checkout: checkout/build/dustrun reads checkout/assets.
    EXPECT_EQ(FindAssetFolder("", root / "build", err), root / "assets");
    // The last search passed over two missing folders before it found one, yet a search that
    // succeeds reports nothing.
    EXPECT_EQ(err.str(), "");
}

TEST(AssetFolder, NoneFoundListsEveryFolderTried) {
    test::TempDir dir;
    const fs::path root = dir.path();
    // This folder exists but lacks the list, so the third candidate fails for another reason than
    // the first two.
    dir.Write("assets/readme.txt", "no build list here");
    std::ostringstream err;
    EXPECT_FALSE(FindAssetFolder("", root / "games", err));
    const std::string said = err.str();
    EXPECT_NE(said.find((root / "share/games/dustrun").string() + ": does not exist"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find((root / "games/assets").string() + ": does not exist"), std::string::npos)
        << said;
    EXPECT_NE(said.find((root / "assets").string() + ": holds no build.json"), std::string::npos)
        << said;
    // The message also has to name the option that gets the player out of this.
    EXPECT_NE(said.find("--assets"), std::string::npos) << said;
}

// Both folders hold a build list, so the path returned tells which one was chosen.
TEST(AssetFolder, AGivenFolderIsTheOnlyOneTried) {
    test::TempDir dir;
    const fs::path root = dir.path();
    dir.Write("share/games/dustrun/build.json", kBuildList);
    dir.Write("mod/build.json", kBuildList);
    std::ostringstream err;
    EXPECT_EQ(FindAssetFolder((root / "mod").string(), root / "games", err), root / "mod");
    // A bad --assets is not quietly replaced by the installed folder.
    EXPECT_FALSE(FindAssetFolder((root / "nope").string(), root / "games", err));
    EXPECT_NE(err.str().find((root / "nope").string() + ": does not exist"), std::string::npos);
    // The first call succeeded and wrote nothing, so this text is from the failed call alone.
    EXPECT_EQ(err.str().find("share/games"), std::string::npos) << err.str();
}

TEST(AssetFolder, TheCommandStopsWithTwoBeforeWritingAnything) {
    test::TempDir dir;
    const std::string saves = (dir.path() / "saves").string();
    const std::string missing = (dir.path() / "missing").string();
    const std::vector<std::vector<std::string>> commands = {
        {"--headless", "--frames", "1"},
        {"race", "--mode", "race", "--autopilot", "--headless"},
        {"scenario", DUSTRUN_TEST_DATA "/../scenarios/city_walk.json"},
    };
    // A copy, because the program name and the shared options are added to it below.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(testing::PrintToString(args));
        args.insert(args.begin(), "dustrun");
        for (const char* a : {"--assets", missing.c_str(), "--save-dir", saves.c_str()})
            args.push_back(a);
        // The pointers are taken only once args has its final size; another push_back could move
        // the strings and leave argv dangling.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        const int rc = RunCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2);
        EXPECT_NE(err.find(missing + ": does not exist"), std::string::npos) << err;
        // The assets have to be checked before the save folder is created, or a mistyped path
        // would leave an empty profile behind.
        EXPECT_FALSE(fs::exists(saves));
    }
}

}  // namespace
}  // namespace dustrun
