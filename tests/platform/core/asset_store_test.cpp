// Asset files stay inside their folder: relative paths only, no "..", and no symbolic link that
// leads out of it; links within the folder, and a folder that is itself a link, are fine.
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/core/data_error.h"
#include "support/temp_dir.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

// Builds one folder tree with links that stay inside and links that lead out, then reads a file
// through a new store for each case.
TEST(AssetStore, PathsAndLinksThatLeaveTheFolderAreRefusedWithTheFileNamed) {
    test::TempDir dir;
    // Only this file says true. The others say false or lack the key, which reads as false, so
    // content from outside is caught even when nothing is thrown.
    dir.Write("assets/scenes/real.json", R"({"inside": true})");
    dir.Write("outside/secret.json", R"({"inside": false})");
    dir.Write("outside/templates/t.json", R"({"root": {}})");
    const fs::path assets = dir.path() / "assets";
    fs::create_symlink(dir.path() / "outside/secret.json", assets / "scenes/out.json");
    // A relative target is resolved from the link's own folder, assets/scenes, so two steps up
    // reach the parent of assets.
    fs::create_symlink("../../outside/secret.json", assets / "scenes/out_relative.json");
    fs::create_directory_symlink(dir.path() / "outside/templates", assets / "templates");
    fs::create_symlink("real.json", assets / "scenes/alias.json");
    fs::create_directory_symlink(assets / "scenes", assets / "more");
    // With this as the root, files resolve to paths under the real folder, so the root must be
    // resolved as well or each of them would seem to lie outside.
    fs::create_directory_symlink(assets, dir.path() / "linked_assets");

    struct Case {
        fs::path root;
        std::string file;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {assets, "scenes/real.json", nullptr},
        {assets, "scenes/alias.json", nullptr},
        {assets, "more/real.json", nullptr},
        {dir.path() / "linked_assets", "scenes/real.json", nullptr},
        {dir.path() / "linked_assets", "scenes/alias.json", nullptr},
        {assets, "scenes/out.json", "a symbolic link leads out of the assets folder"},
        {assets, "scenes/out_relative.json", "a symbolic link leads out of the assets folder"},
        {assets, "templates/t.json", "a symbolic link leads out of the assets folder"},
        {dir.path() / "linked_assets", "scenes/out.json",
         "a symbolic link leads out of the assets folder"},
        {assets, "../outside/secret.json", "may not leave the assets folder"},
        {assets, "scenes/../../outside/secret.json", "may not leave the assets folder"},
        {assets, (dir.path() / "outside/secret.json").string(), "relative to the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.string() + " " + c.file);
        AssetStore store(c.root);
        try {
            const Json& j = store.File(c.file);
            EXPECT_EQ(c.refusal, nullptr) << "read " << j.dump();
            EXPECT_TRUE(j.value("inside", false)) << "read the file outside";
        } catch (const DataError& e) {
            // Has to be an ASSERT: the next line searches for this text, which must not be null.
            ASSERT_NE(c.refusal, nullptr) << e.Describe();
            EXPECT_NE(e.reason().find(c.refusal), std::string::npos) << e.Describe();
            // The error names the file as it was asked for, not the target of a link.
            EXPECT_EQ(e.file(), c.file);
        }
    }
}

}  // namespace
}  // namespace dustrun
