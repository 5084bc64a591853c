/*
 * Saves several keys as one set through a SaveTransaction on a SaveStore, and judges the result
 * both by the store's own reads and by the raw files in the folder. Chained setters collect the
 * values and Commit applies them together or refuses them all. The recovery cases leave a journal
 * behind, from a child process that dies or written by hand, and then open a new store on the same
 * folder, since it is opening that finishes or drops the journal.
 */
#include "platform/save/save_transaction.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>

#include "platform/core/log.h"
#include "platform/save/save_journal.h"
#include "platform/save/save_test_folder.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process that then dies at once, as a killed game does; a store the body
// leaves open never finishes its journal.
void DieAfter(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The body works on the child's copy of memory but on the same files, so only what it
        // writes to disk reaches the parent. _exit then runs no destructors, so the child's copy
        // of the fixture does not remove the folder the parent goes on to read.
        body();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
}

class SaveTransactionTest : public ::testing::Test {
  protected:
    // The log is shared by the whole process, so lines from an earlier test could otherwise
    // satisfy a Contains check.
    void SetUp() override { DebugLog::Clear(); }
    test::SaveTestFolder folder;
};

TEST_F(SaveTransactionTest, ASetWritesEveryKeyInItsUsualFormAndLeavesOnlyKeyFiles) {
    {
        SaveStore store(folder.path());
        SaveTransaction set(store);
        set.SetFloat("money", 10000.0f)
            .SetInt("racewins", 3)
            .SetBool("fog", true)
            .SetString("mode", "lap")
            .SetDateTime("lastreward",
                         DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, DateTime::Kind::Local, 330))
            .SetFloat("money", 9000.0f);  // a key set twice keeps the later value
        ASSERT_TRUE(set.Commit());
        // Read while the store is still open; the raw files are looked at after the inner scope
        // has closed it, when the journal must be gone too.
        EXPECT_EQ(store.LoadFloat("money"), 9000.0f) << "in place before the store closes";
    }
    EXPECT_EQ(folder.Read("money"), "9000.0");
    EXPECT_EQ(folder.Read("racewins"), "3");
    EXPECT_EQ(folder.Read("fog"), "true");
    EXPECT_EQ(folder.Read("mode"), R"("lap")");
    // The offset is given in minutes: 330 is 5 hours 30, written as +05:30.
    EXPECT_EQ(folder.Read("lastreward"), R"("2026-03-01T09:00:00.0000000+05:30")");
    EXPECT_EQ(folder.Entries(),
              (std::vector<std::string>{"fog", "lastreward", "mode", "money", "racewins"}));
}

TEST_F(SaveTransactionTest, AValueWithoutJsonFormRefusesTheWholeSet) {
    SaveStore store(folder.path());
    ASSERT_TRUE(store.SaveFloat("money", 5.0f));
    SaveTransaction set(store);
    // The valid "money" comes before the NaN, so a commit that wrote keys as it went would leave
    // 1.0 instead of 5.0.
    set.SetFloat("money", 1.0f).SetFloat("rallytime", std::nanf(""));
    EXPECT_FALSE(set.Commit());
    EXPECT_EQ(store.LoadFloat("money"), 5.0f);
    EXPECT_FALSE(store.Exists("rallytime"));
    ASSERT_TRUE(store.LastFailure());
    EXPECT_EQ(store.LastFailure()->key, "rallytime");
    // The refused set counts as one failure, though it holds two keys.
    EXPECT_EQ(store.FailureCount(), 1u);
}

// A key is replaced by a new file renamed over it, never rewritten in place: a link to the old
// file keeps the old text, as a reader that has it open would.
TEST_F(SaveTransactionTest, KeysAreReplacedByNewFilesNotRewrittenInPlace) {
    SaveStore store(folder.path());
    ASSERT_TRUE(store.SaveFloat("money", 1.0f));
    ASSERT_TRUE(store.SaveInt("racewins", 1));
    fs::create_hard_link(folder.path() / "money", folder.path() / "money-before");
    fs::create_hard_link(folder.path() / "racewins", folder.path() / "racewins-before");
    ASSERT_TRUE(store.SaveFloat("money", 2.0f));
    EXPECT_EQ(folder.Read("money-before"), "1.0") << "a single key";
    SaveTransaction set(store);
    // "money" already parted from its link at the single save above, so the set is judged by
    // "racewins", whose two names still share one file until this commit.
    ASSERT_TRUE(set.SetFloat("money", 3.0f).SetInt("racewins", 2).Commit());
    EXPECT_EQ(folder.Read("racewins-before"), "1") << "a set";
    EXPECT_EQ(folder.Read("money"), "3.0");
    EXPECT_EQ(folder.Read("racewins"), "2");
}

TEST_F(SaveTransactionTest, AKilledWriterLosesNothingItCommittedNorRevertsALaterSingleSave) {
    {
        SaveStore store(folder.path());
        ASSERT_TRUE(store.SaveFloat("money", 100.0f));
    }
    DieAfter([&] {
        // On the heap and not deleted, because a local store would be destroyed when the lambda
        // returns, before DieAfter reaches _exit, and would close.
        SaveStore& store = *new SaveStore(folder.path());  // never closed
        SaveTransaction set(store);
        set.SetFloat("money", 50.0f).SetString("mode", "race");
        if (!set.Commit()) ::_exit(1);
        // The journal holds "money" = 50 until the store closes; this later value must win.
        if (!store.SaveFloat("money", 75.0f)) ::_exit(1);
    });
    EXPECT_TRUE(fs::exists(folder.path() / SaveStore::kJournalName)) << "left by the dead writer";
    SaveStore reopened(folder.path());
    // "money" went from 100 to 50 in the set and then to 75 alone; replaying the journal's 50
    // blindly would undo the last save.
    EXPECT_EQ(reopened.LoadFloat("money"), 75.0f);
    EXPECT_EQ(reopened.LoadString("mode"), "race");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"mode", "money"}));
}

TEST_F(SaveTransactionTest, OpeningFinishesAWholeJournalAndDropsADamagedOne) {
    const std::vector<SaveWrite> committed = {{"money", "90.0"}, {"carsdata", "[]"}};
    const std::string whole = savejournal::Encode(committed);
    std::string flipped = whole;
    // Turns 90.0 into 80.0, which has the same length and is still a valid number, so only the
    // checksum can tell.
    flipped[flipped.find("90.0")] = '8';
    // Here money is the text expected in the file after opening: 90.0 when the journal is applied,
    // 100.0 when it is dropped and the old value stays.
    const struct {
        const char* name;
        std::string journal;
        const char* money;
        const char* log;
    } cases[] = {
        {"whole", whole, "90.0", "save store finished a save of 2 keys that was cut short"},
        {"cut short", whole.substr(0, whole.size() / 2), "100.0", "dropped a damaged journal"},
        {"a changed byte", flipped, "100.0", "checksum does not match"},
        {"empty", "", "100.0", "dropped a damaged journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp clears only once per test; without this, the "dropped a damaged journal" line from
        // the cut-short case would also satisfy the empty one.
        DebugLog::Clear();
        folder.Write("money", "100.0");
        // The whole journal creates this key, so it is removed to keep one case from leaking into
        // the next.
        fs::remove(folder.path() / "carsdata");
        folder.Write(std::string(SaveStore::kJournalName), c.journal);
        folder.Write(std::string(SaveStore::kTempPrefix) + "a1b2c3", "9");
        SaveStore store(folder.path());
        EXPECT_EQ(folder.Read("money"), c.money);
        // Both keys of the set must appear or neither: "carsdata" exists exactly when "money"
        // became 90.0.
        EXPECT_EQ(store.Exists("carsdata"), c.money == std::string("90.0"));
        EXPECT_TRUE(DebugLog::Contains(c.log));
        // Listed while the store is still open, so the journal and the stray temporary file must
        // have been cleared by opening, not by closing.
        const auto entries = folder.Entries();
        for (const auto& e : entries) EXPECT_FALSE(e.starts_with(SaveStore::kReservedPrefix)) << e;
    }
}

}  // namespace
}  // namespace dustrun
