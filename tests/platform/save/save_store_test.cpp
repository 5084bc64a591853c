/*
 * Pins how a save store turns typed values into one JSON file per key and back, down to the bytes
 * on disk. The store works in a temporary folder, and the tests use the folder helper to read its
 * files directly or to plant text the store would not write itself. Failures are not thrown: a
 * save returns false, a load returns the type's default or an empty result, and the reason goes to
 * DebugLog. That log is shared, so it is cleared before each fixture test and again inside the
 * loops that check its lines.
 */
#include "platform/save/save_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "platform/save/json_text.h"
#include "platform/save/save_test_folder.h"
#include "platform/save/save_transaction.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { DebugLog::Clear(); }

    // Must stay above the store, which takes its path while being built; members are built in this
    // order and destroyed in reverse, so the folder also outlives the store.
    test::SaveTestFolder folder;
    SaveStore store{folder.path()};
};

// ---- on-disk form -------------------------------------------------------------------------

TEST_F(SaveStoreTest, WholeFloatsInPlainDigitsOthersShortestAllReadBackBitExact) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {460000.0f, "460000.0"},
        {1234567.0f, "1234567.0"},
        {16777216.0f, "16777216.0"},
        {3.0f, "3.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {0.1f, "0.1"},
        {0.08f, "0.08"},
        {1.0f / 3.0f, "0.33333334"},
        {-2.5f, "-2.5"},
        {-130.75f, "-130.75"},
        {1e10f, "10000000000.0"},  // whole values below 10^15 in plain digits
        {25000000.0f, "25000000.0"},
        {10000000.0f, "10000000.0"},
        {-10600000.0f, "-10600000.0"},
        {1e14f, "100000000376832.0"},  // the float nearest 10^14, every digit of it
        {1e15f, "999999986991104.0"},
        {1e16f, "1e+16"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store.SaveFloat("money", c.value));
        EXPECT_EQ(folder.Read("money"), c.text);
        // Compares bits, not values, because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.LoadFloat("money")),
                  std::bit_cast<std::uint32_t>(c.value));
    }
}

// Each sum goes through the file before the next tenth is added, so any error made in writing or
// reading would build up over the five rounds.
TEST_F(SaveStoreTest, TractionRaisedFiveTimesByATenthReadsBackAsHalf) {
    float traction = 0.0f;
    for (int i = 0; i < 5; ++i) {
        traction += 0.1f;
        ASSERT_TRUE(store.SaveFloat("traction", traction));
        traction = store.LoadFloat("traction");
    }
    EXPECT_EQ(folder.Read("traction"), "0.5");
    EXPECT_EQ(traction, 0.5f);
}

TEST_F(SaveStoreTest, IntsAndBoolsAreBareJson) {
    const struct {
        std::int32_t value;
        const char* text;
    } ints[] = {{0, "0"},
                {60, "60"},
                {-7, "-7"},
                {std::numeric_limits<std::int32_t>::max(), "2147483647"},
                {std::numeric_limits<std::int32_t>::min(), "-2147483648"}};
    // The two extremes of the type are in the table because they are the last values that fit; one
    // step further is refused on load.
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store.SaveInt("fps", c.value));
        EXPECT_EQ(folder.Read("fps"), c.text);
        EXPECT_EQ(store.LoadInt("fps"), c.value);
    }
    for (const bool b : {true, false}) {
        ASSERT_TRUE(store.SaveBool("fog", b));
        EXPECT_EQ(folder.Read("fog"), b ? "true" : "false");
        EXPECT_EQ(store.LoadBool("fog"), b);
    }
}

TEST_F(SaveStoreTest, StringsAreEscapedJsonWithUtf8KeptAsIs) {
    const struct {
        std::string value;
        std::string text;
    } cases[] = {
        {"Steering", R"("Steering")"},
        {"", R"("")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\cars)", R"("C:\\cars")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"Rs \u20B9 460000 \u2014 \U0001F697", "\"Rs \u20B9 460000 \u2014 \U0001F697\""},
        {"/ and \x7f stay", "\"/ and \x7f stay\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store.SaveString("conmode", c.value));
        EXPECT_EQ(folder.Read("conmode"), c.text);
        EXPECT_EQ(store.LoadString("conmode"), c.value);
    }
}

TEST_F(SaveStoreTest, DateTimesRoundTripToTheTick) {
    using Kind = DateTime::Kind;
    // A tick is 100 ns, hence seven digits after the seconds. The last argument is the offset in
    // minutes: 330 is written as +05:30 and -210 as -03:30. UTC ends in Z, and a time given no
    // kind gets no suffix at all.
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 1234567, Kind::Local, 330),
         R"("2026-03-01T09:00:00.1234567+05:30")"},
        {DateTime::FromCivil(2025, 12, 31, 23, 59, 59, 9999999, Kind::Local, -210),
         R"("2025-12-31T23:59:59.9999999-03:30")"},
        {DateTime::FromCivil(2024, 2, 29, 12, 30, 5, 1, Kind::Utc),
         R"("2024-02-29T12:30:05.0000001Z")"},
        {DateTime::FromCivil(2024, 7, 4, 0, 0, 0), R"("2024-07-04T00:00:00.0000000")"},
        {DateTime::MinValue(), R"("0001-01-01T00:00:00.0000000")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store.SaveDateTime("lastreward", c.value));
        EXPECT_EQ(folder.Read("lastreward"), c.text);
        EXPECT_EQ(store.LoadDateTime("lastreward"), c.value);
    }

    // A real clock reading adds whatever offset and ticks this machine has to the hand-picked
    // cases.
    const DateTime now = LocalClock{}.Now();
    ASSERT_TRUE(store.SaveDateTime("lastreward", now));
    EXPECT_EQ(store.LoadDateTime("lastreward"), now);
}

TEST_F(SaveStoreTest, JsonValuesAreCompactWithFloat32Numbers) {
    // The ordered type keeps members as inserted. The inner pair of strings becomes an array,
    // since nlohmann makes an object only when each element is itself a pair that starts with a
    // string. The float keeps its .0 and the integer stays bare.
    nlohmann::ordered_json ordered = {{"owned", 1.0}, {"torque", 200}, {"names", {"a", "b"}}};
    ASSERT_TRUE(store.SaveJson("ordered", ordered));
    EXPECT_EQ(folder.Read("ordered"), R"({"owned":1.0,"torque":200,"names":["a","b"]})");

    // A plain json object keeps its members sorted by name; a double is narrowed to float.
    ASSERT_TRUE(store.SaveJson("plain", nlohmann::json{{"z", 0.1}, {"a", nullptr}}));
    EXPECT_EQ(folder.Read("plain"), R"({"a":null,"z":0.1})");

    // Numbers come back as the float that was written, widened exactly.
    const auto loaded = store.LoadJson("plain");
    ASSERT_TRUE(loaded);
    // The double 0.1 was narrowed on saving, so what comes back is about 0.100000001, not the
    // double that went in.
    EXPECT_EQ((*loaded)["z"].get<double>(), static_cast<double>(0.1f));
}

// JSON has no NaN or infinity, and 1e300 is beyond the range of the float it would be narrowed to.
// The last two hold bytes that are not valid UTF-8, once in a value and once in a member name.
TEST_F(SaveStoreTest, ValuesWithoutJsonFormAreRefusedAndNothingIsWritten) {
    EXPECT_FALSE(store.SaveFloat("money", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(store.SaveFloat("money", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(store.SaveJson("money", nlohmann::json(1e300)));
    EXPECT_FALSE(store.SaveString("mode", "caf\xff"));
    EXPECT_FALSE(store.SaveJson("mode", nlohmann::json{{"caf\xc3", 1}}));
    // An empty folder shows that no temporary file was left either.
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_TRUE(DebugLog::Contains(R"(save key "money" not written)"));
    EXPECT_TRUE(DebugLog::Contains(R"(save key "mode" not written)"));
}

TEST_F(SaveStoreTest, ValuesLargerThanALoadReadsAreRefusedAloneAndInASet) {
    // The two quotes count: the text as stored is what a load caps.
    const std::string fits(SaveStore::kMaxValueBytes - 2, 'x');
    ASSERT_TRUE(store.SaveString("mode", fits));
    EXPECT_EQ(store.LoadString("mode"), fits);

    // One more character makes 65537 bytes with the quotes, the smallest size that is refused.
    const std::string tooLong = fits + "x";
    EXPECT_FALSE(store.SaveString("mode", tooLong));
    // The good value is set first, so a commit that wrote values one by one would leave racewins
    // behind.
    EXPECT_FALSE(SaveTransaction(store).SetInt("racewins", 3).SetString("mode", tooLong).Commit());
    EXPECT_EQ(store.LoadString("mode"), fits) << "the old value stays";
    EXPECT_FALSE(store.Exists("racewins")) << "nothing of the set is written";
    EXPECT_TRUE(DebugLog::Contains("more than the 65536 a key can hold"));
}

// ---- reading what is not there or not right -----------------------------------------------

TEST_F(SaveStoreTest, MissingKeysGiveTheDefaultAndNameTheKeyInTheLog) {
    // A folder that does not exist yet, as on a first start. Loads must treat it like a missing
    // key.
    const fs::path unborn = folder.path() / "not-yet";
    SaveStore fresh(unborn);
    EXPECT_EQ(fresh.LoadInt("gamecode"), 0);
    EXPECT_EQ(fresh.LoadFloat("money"), 0.0f);
    EXPECT_FALSE(fresh.LoadBool("bgm"));
    EXPECT_EQ(fresh.LoadString("mode"), "");
    EXPECT_EQ(fresh.LoadDateTime("lastreward"), DateTime::MinValue());
    EXPECT_FALSE(fresh.LoadJson("carsdata"));
    EXPECT_FALSE(fresh.Exists("gamecode"));
    for (const char* key : {"gamecode", "money", "bgm", "mode", "lastreward", "carsdata"}) {
        EXPECT_TRUE(DebugLog::Contains("save key \"" + std::string(key) +
                                       "\" is missing; using the default"))
            << key;
    }
    EXPECT_FALSE(fs::exists(unborn)) << "a load must not create the folder";
}

// Picks the typed load a table row goes through.
enum class As { Int, Float, Bool, String, DateTime };

// The loaded value as text, so one table can hold every type.
std::string LoadAs(const SaveStore& store, As as, std::string_view key) {
    switch (as) {
        case As::Int:
            return std::to_string(store.LoadInt(key));
        case As::Float:
            // Uses the same text form as a saved float, so the tables can state results as they
            // would look on disk.
            return FormatFloat32(store.LoadFloat(key));
        case As::Bool:
            return store.LoadBool(key) ? "true" : "false";
        case As::String:
            return "\"" + store.LoadString(key) + "\"";
        case As::DateTime:
            return store.LoadDateTime(key).ToIso();
    }
    // Only a value outside the enum gets here; the return gives that path a result too.
    return {};
}

// The expected defaults in the form LoadAs gives. They are written out instead of loaded from a
// missing key, so a wrong default in the store cannot agree with itself.
std::string DefaultOf(As as) {
    switch (as) {
        case As::Int:
            return "0";
        case As::Float:
            return "0.0";
        case As::Bool:
            return "false";
        case As::String:
            return "\"\"";
        case As::DateTime:
            return DateTime::MinValue().ToIso();
    }
    return {};
}

TEST_F(SaveStoreTest, MalformedOrWrongTypeFilesGiveTheDefaultAndStayUntouched) {
    // The rows mix text that is not JSON, sound JSON of the wrong type, and values out of range:
    // 1e39 is above the largest float, about 3.4e38, and 5000000000 and -2147483649 do not fit 32
    // bits. The date of 30 February has the right shape but names no real day.
    const struct {
        const char* text;
        As as;
    } cases[] = {
        {"{", As::Int},
        {"", As::Float},
        {"12 13", As::Int},
        {"460000.0,", As::Float},
        {"NaN", As::Float},
        {"1e39", As::Float},
        {R"("abc")", As::Int},
        {"3.5", As::Int},
        {"5000000000", As::Int},
        {"-2147483649", As::Int},
        {"true", As::Float},
        {"[1]", As::Float},
        {"1", As::Bool},
        {R"("true")", As::Bool},
        {"12", As::String},
        {"null", As::String},
        {"\"caf\xff\"", As::String},
        {"'single'", As::String},
        {R"("not a date")", As::DateTime},
        {R"("2026-02-30T00:00:00.0000000")", As::DateTime},
        {"638000000000000000", As::DateTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DebugLog::Clear();
        folder.Write("key", c.text);
        EXPECT_EQ(LoadAs(store, c.as, "key"), DefaultOf(c.as));
        EXPECT_TRUE(DebugLog::Contains(R"(save key "key" )"));
        EXPECT_TRUE(DebugLog::Contains("using the default"));
        // A load must not repair or remove what it could not read.
        EXPECT_EQ(folder.Read("key"), c.text);
    }
}

TEST_F(SaveStoreTest, ReadsAcceptOtherWellFormedNumberShapes) {
    // A number is judged by its value, not its spelling: -2.0e3 is whole and loads as the int
    // -2000. The long decimal is 0.1f widened to a double and narrows back to the same float. A
    // time without a fraction reads as zero ticks.
    const struct {
        const char* text;
        As as;
        const char* read;
    } cases[] = {
        {"3.0", As::Int, "3"},  // whole float-shaped number, e.g. edited by hand
        {"-2.0e3", As::Int, "-2000"},
        {"1e3", As::Int, "1000"},
        {"7", As::Float, "7.0"},   // an integer is a valid float
        {" 42\n", As::Int, "42"},  // surrounding whitespace is still JSON
        {"0.10000000149011612", As::Float, "0.1"},
        {"2.5e+07", As::Float, "25000000.0"},  // the exponent form older saves hold
        {"1e+07", As::Float, "10000000.0"},
        {"25000000", As::Float, "25000000.0"},
        {R"("2026-03-01T09:00:00+05:30")", As::DateTime, "2026-03-01T09:00:00.0000000+05:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DebugLog::Clear();
        folder.Write("key", c.text);
        EXPECT_EQ(LoadAs(store, c.as, "key"), c.read);
        // Not even a notice is wanted, since nothing fell back to a default.
        EXPECT_TRUE(DebugLog::Lines().empty());
    }
}

TEST_F(SaveStoreTest, DeeplyNestedFilesAreMalformedRatherThanACrash) {
    // The brackets balance, so depth alone is the reason to refuse. A parser that calls itself for
    // each level could run out of stack here.
    folder.Write("deep", std::string(10000, '[') + std::string(10000, ']'));
    EXPECT_FALSE(store.LoadJson("deep"));
    EXPECT_TRUE(DebugLog::Contains(R"(save key "deep" holds malformed JSON)"));
}

// ---- keys ----------------------------------------------------------------------------------

TEST_F(SaveStoreTest, KeysThatCouldLeaveTheFolderAreRefused) {
    // The empty name and the dots do not name a file in the folder, and both kinds of slash count
    // as separators. The string with a zero byte needs its length, 6, or it would end after two
    // letters. Also refused are control characters, broken UTF-8, the store's own temporary and
    // journal names, and a key one byte over the limit.
    const std::string refused[] = {
        "",
        ".",
        "..",
        "a/b",
        "/etc/passwd",
        "../money",
        R"(..\money)",
        R"(a\b)",
        std::string("mo\0ney", 6),
        "line\nbreak",
        "tab\there",
        "\x1b[31m",
        "del\x7f",
        "caf\xff",
        std::string(SaveStore::kTempPrefix) + "abc123",
        std::string(SaveStore::kJournalName),
        std::string(SaveStore::kMaxKeyBytes + 1, 'k'),
    };
    for (const auto& key : refused) {
        // Prints control bytes as escapes, so a failure message stays readable.
        SCOPED_TRACE(testing::PrintToString(key));
        DebugLog::Clear();
        EXPECT_TRUE(SaveStore::KeyError(key).has_value());
        EXPECT_FALSE(store.SaveInt(key, 1));
        EXPECT_FALSE(store.SaveString(key, "x"));
        EXPECT_TRUE(DebugLog::Contains("refused"));
        EXPECT_EQ(store.LoadInt(key), 0);
        EXPECT_FALSE(store.Exists(key));
    }
    EXPECT_TRUE(folder.Entries().empty());
    // Where the key ../money would have landed had it been joined to the folder's path.
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "money"));
}

TEST_F(SaveStoreTest, UnusualButHarmlessKeysAreFileNamesAsGiven) {
    // Three dots are an ordinary name, unlike one or two. The length limit counts bytes, and a key
    // of exactly that many is still accepted.
    const std::string accepted[] = {
        "money",
        "...",
        ".hidden",
        "a b",
        "with:colon",
        "\u043a\u043b\u044e\u0447",
        std::string(SaveStore::kMaxKeyBytes, 'k'),
    };
    for (const auto& key : accepted) {
        SCOPED_TRACE(key);
        EXPECT_EQ(SaveStore::KeyError(key), std::nullopt);
        ASSERT_TRUE(store.SaveInt(key, 42));
        EXPECT_EQ(folder.Read(key), "42");
        EXPECT_EQ(store.LoadInt(key), 42);
        EXPECT_TRUE(store.Exists(key));
    }
    // One file per key: no two keys share a file, and nothing else is left in the folder.
    EXPECT_EQ(folder.Entries().size(), std::size(accepted));
}

// ---- files and folders ---------------------------------------------------------------------

TEST_F(SaveStoreTest, SavingReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    ASSERT_TRUE(store.SaveString("mode", "freeroam"));
    // The new text is shorter than the old, so writing over the file in place would leave the end
    // of the old value behind it.
    ASSERT_TRUE(store.SaveString("mode", "lap"));
    EXPECT_EQ(folder.Read("mode"), R"("lap")");
    // A key has no fixed type; the last save decides what it holds.
    ASSERT_TRUE(store.SaveInt("mode", 5));
    EXPECT_EQ(folder.Read("mode"), "5");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"mode"});
}

TEST_F(SaveStoreTest, AFailedSaveKeepsTheOldStateAndCleansUp) {
    // A folder where the key's file would go cannot be replaced by a file.
    fs::create_directory(folder.path() / "money");
    EXPECT_FALSE(store.SaveFloat("money", 460000.0f));
    EXPECT_TRUE(fs::is_directory(folder.path() / "money"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"money"});
    EXPECT_TRUE(DebugLog::Contains(R"(save key "money" not written)"));

    DebugLog::Clear();
    // A folder under the key is reported as unreadable rather than missing, though the default
    // comes back either way.
    EXPECT_EQ(store.LoadFloat("money"), 0.0f);
    EXPECT_TRUE(DebugLog::Contains(R"(save key "money" cannot be read)"));
}

TEST_F(SaveStoreTest, ExistsCountsFilesAndFoldersButKeysListsOnlyValues) {
    ASSERT_TRUE(store.SaveInt("racewins", 3));
    ASSERT_TRUE(store.SaveBool("bgm", true));
    ASSERT_TRUE(store.SaveFloat("money", 1.0f));
    fs::create_directory(folder.path() / "slot");
    folder.Write(std::string(SaveStore::kTempPrefix) + "Xy12ab", "left by a crash");

    EXPECT_TRUE(store.Exists("racewins"));
    EXPECT_TRUE(store.Exists("slot"));
    EXPECT_FALSE(store.Exists("streak"));
    // The names come back sorted, not in the order saved, and without the subfolder and the stray
    // temporary file.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"bgm", "money", "racewins"}));
}

TEST_F(SaveStoreTest, OnlyRegularFilesWithinTheFolderAndTheSizeCapAreRead) {
    test::TempDir outside;
    // Holds a valid int, so following the link would return 7 and not the default 0.
    outside.Write("secret", "7");
    ASSERT_TRUE(store.SaveFloat("money", 5.0f));
    folder.Write("big", "\"" + std::string(SaveStore::kMaxValueBytes, 'x') + "\"");
    // This device never reaches an end, so the reader cannot rely on finding one.
    fs::create_symlink("/dev/zero", folder.path() / "zero");
    fs::create_symlink(outside.path() / "secret", folder.path() / "leak");
    fs::create_symlink("money", folder.path() / "alias");
    // Opening a pipe to read normally waits for a writer, and there is none here: a load that
    // simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);

    const std::pair<const char*, const char*> malformed[] = {
        {"big", "larger than 65536 bytes"},
        {"zero", "a symlink out of the save folder"},
        {"leak", "a symlink out of the save folder"},
        {"pipe", "not a regular file"},
    };
    for (const auto& [key, why] : malformed) {
        SCOPED_TRACE(key);
        DebugLog::Clear();
        EXPECT_EQ(store.LoadInt(key), 0);
        // The raw load must keep to the same limits as the typed ones.
        EXPECT_FALSE(store.LoadRaw(key));
        EXPECT_TRUE(DebugLog::Contains(std::string("save key \"") + key + "\" cannot be read (" +
                                       why + "); using the default"))
            << DebugLog::Lines().back();
    }
    EXPECT_EQ(fs::file_size(folder.path() / "big"), SaveStore::kMaxValueBytes + 2)
        << "a load leaves the file alone";
    EXPECT_EQ(store.LoadFloat("alias"), 5.0f) << "a link within the folder is followed";
    // The oversized file is still listed: Keys goes by the kind of file, not by whether its value
    // can be loaded.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"alias", "big", "money"}))
        << "a link out of the folder is not a key";
}

TEST_F(SaveStoreTest, OpeningRemovesTemporaryFilesThatNoWriterHolds) {
    // A writer of this build holds the folder lock while its temporary files exist, so any file
    // met under that lock is stray however young; one still locked on its own stays.
    const std::string prefix(SaveStore::kTempPrefix);
    folder.Write(prefix + "killed", "1");
    folder.Write(prefix + "fresh", "1");
    folder.Write(prefix + "held", "1");
    // A flock lock belongs to the open file, so one taken through this descriptor stands in the
    // way of the store's own, even within one process. That lets the test play the part of another
    // writer.
    const int fd = ::open((folder.path() / (prefix + "held")).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    {
        // Opening the store is enough to trigger the clean-up; no load or save is needed.
        SaveStore reopened(folder.path());
        (void)reopened;
    }
    ::close(fd);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{prefix + "held"}));
}

TEST_F(SaveStoreTest, TheFolderIsCreatedOnTheFirstSaveAndValuesOutliveTheStore) {
    // Two levels are missing, so the first save has to create the parent as well.
    const fs::path nested = folder.path() / "a" / "b";
    {
        SaveStore first(nested);
        EXPECT_TRUE(first.Keys().empty());
        EXPECT_FALSE(fs::exists(nested));
        ASSERT_TRUE(first.SaveFloat("money", 460000.0f));
    }
    // A new store object has nothing in memory to answer from, so the value must come from disk.
    EXPECT_EQ(SaveStore(nested).LoadFloat("money"), 460000.0f);
}

TEST_F(SaveStoreTest, AFolderThatCannotBeCreatedFailsTheSave) {
    // A plain file in the middle of the path makes creating the folder fail whatever rights the
    // test runs with.
    folder.Write("plainfile", "x");
    SaveStore blocked(folder.path() / "plainfile" / "saves");
    EXPECT_FALSE(blocked.SaveInt("fps", 60));
    EXPECT_TRUE(DebugLog::Contains(R"(save key "fps" not written)"));
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value before the change, because the pointer from getenv may not survive
        // setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, while an empty string sets it to empty; the folder test needs
        // both.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was absent before is removed again, not left behind as empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Kept as a pointer and used again in the destructor, so the name must outlive this object, as
    // a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SaveStoreDefaultFolder, FollowsXdgDataHomeElseHome) {
    // Lasts for the whole test, while each XDG_DATA_HOME value below ends with its own scope.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(SaveStore::DefaultFolder(), fs::path("/data/xdg/dustrun"));
    }
    // Unset, empty and relative values must all fall back to HOME. The cast gives the list one
    // element type, which a bare nullptr next to string literals would not.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(SaveStore::DefaultFolder(), fs::path("/home/player/.local/share/dustrun"));
    }
}

}  // namespace
}  // namespace dustrun
