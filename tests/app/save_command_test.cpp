/*
 * Runs the save command inside the test process on a store in a test folder and checks its exit
 * code, its two output streams and the files it leaves. The tests share one helper that empties
 * the streams but keeps the store, so a value set by one call can be read by the next. Accepted
 * input gives 0; refused input gives 2, a message and no file.
 */
#include "app/save_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/log.h"
#include "platform/save/save_test_folder.h"

namespace dustrun {
namespace {

class SaveCommandTest : public ::testing::Test {
  protected:
    void SetUp() override { DebugLog::Clear(); }

    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunSaveCommand(store, args, out, err);
    }

    // The folder stays above the store: members are built in the order they are declared, and the
    // store takes its path from the folder.
    test::SaveTestFolder folder;
    SaveStore store{folder.path()};
    std::ostringstream out, err;
};

TEST_F(SaveCommandTest, SetThenGetShowsTheValueAsTheGameReadsIt) {
    // The file text and the shown text differ for strings: the file holds them quoted and escaped,
    // while get prints them plain. Numbers are written in one fixed form, so 460000 becomes
    // 460000.0, also inside the car list.
    const struct {
        const char* type;
        const char* value;
        const char* file;
        const char* shown;
    } cases[] = {
        {"int", "-42", "-42", "-42"},
        {"float", "460000", "460000.0", "460000.0"},
        {"float", "0.1", "0.1", "0.1"},
        {"bool", "true", "true", "true"},
        {"string", R"(Tilt "x")", R"("Tilt \"x\"")", R"(Tilt "x")"},
        {"datetime", "2026-03-01T09:00:00+05:30", R"("2026-03-01T09:00:00.0000000+05:30")",
         "2026-03-01T09:00:00.0000000+05:30"},
        {"cars",
         R"([ {"owned":1,"torque":200,"speed":0,"brakes":0,"downforce":0,"traction":0.1} ])",
         R"([{"owned":1.0,"torque":200.0,"speed":0.0,"brakes":0.0,"downforce":0.0,"traction":0.1}])",
         R"([{"owned":1.0,"torque":200.0,"speed":0.0,"brakes":0.0,"downforce":0.0,"traction":0.1}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        ASSERT_EQ(Run({"set", "key", c.type, c.value}), 0) << err.str();
        // Reading the file directly catches a mistake that set and get would make alike and so
        // hide from each other.
        EXPECT_EQ(folder.Read("key"), c.file);
        ASSERT_EQ(Run({"get", "key", "--type", c.type}), 0) << err.str();
        EXPECT_EQ(out.str(), std::string(c.shown) + "\n");
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(SaveCommandTest, AValueThatJustFitsTheStoreIsWrittenAndReadBack) {
    // Each x takes one byte. With a limit of 65536 bytes that makes 65534 letters plus 2 quotes;
    // the 65535 letters refused further down are one too many.
    const std::string text(SaveStore::kMaxValueBytes - 2, 'x');  // and its two quotes
    EXPECT_EQ(Run({"set", "name", "string", text}), 0) << err.str();
    EXPECT_EQ(Run({"get", "name", "--type", "string"}), 0);
    EXPECT_EQ(out.str(), text + "\n");
}

TEST_F(SaveCommandTest, ListShowsEveryKeyWithItsFileText) {
    // Saved in the opposite order to the one listed, so the output cannot just follow the order of
    // writing.
    ASSERT_TRUE(store.SaveFloat("money", 460000.0f));
    ASSERT_TRUE(store.SaveString("conmode", "Steering"));
    ASSERT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(), "conmode\t\"Steering\"\nmoney\t460000.0\n");
}

TEST_F(SaveCommandTest, AMissingKeyShowsTheDefaultWithTheReason) {
    // The option may also stand before the key. A missing key is no error: the exit code is 0,
    // stdout has the empty default and its newline, and the reason goes to stderr.
    ASSERT_EQ(Run({"get", "--type", "string", "mode"}), 0);
    EXPECT_EQ(out.str(), "\n");
    EXPECT_NE(err.str().find(R"(save key "mode" is missing)"), std::string::npos) << err.str();
}

// Each car takes 82 characters, so 900 of them with commas and brackets come to 73800 + 899 + 2 =
// 74701, more than the store reads back.
std::string ManyCars(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list +=
            std::string(i ? "," : "") +
            R"({"owned":1.0,"torque":0.0,"speed":0.0,"brakes":0.0,"downforce":0.0,"traction":0.0})";
    return list + "]";
}

TEST_F(SaveCommandTest, RefusedKeysAndBadInputExitWithTwoAndWriteNothing) {
    const std::vector<std::vector<std::string>> cases = {
        // Values the store would write but not read back (it reads at most 64 KiB a key).
        {"set", "name", "string", std::string(70000, 'x')},
        {"set", "name", "string", std::string(65535, 'x')},
        {"set", "name", "string", std::string(40000, '"')},  // escaped to twice its length
        {"set", "carsdata", "cars", ManyCars(900)},
        {"set", "../money", "float", "1"},
        {"set", "", "int", "1"},
        {"get", "a/b", "--type", "int"},
        {"set", "money", "float", "lots"},
        {"set", "money", "float", "1e39"},
        {"set", "money", "float", "nan"},
        {"set", "fps", "int", "60.5"},
        {"set", "fps", "int", "3000000000"},
        {"set", "fog", "bool", "yes"},
        {"set", "lastreward", "datetime", "yesterday"},
        {"set", "carsdata", "cars", R"([{"owned":1}])"},
        {"set", "carsdata", "cars", "[1,"},
        {"set", "money", "double", "1"},
        {"get", "money"},
        {"set", "money", "float"},
        {"frobnicate"},
        {},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_TRUE(folder.Entries().empty());
    // A key of "../money" that was joined to the folder unchecked would end up here, outside the
    // store.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "money"));
}

}  // namespace
}  // namespace dustrun
