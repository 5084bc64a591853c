#pragma once
// The key-per-file save library: every key is a file of that name in one folder, holding the
// value as compact UTF-8 JSON and nothing else. All calls are synchronous; a save is on disk
// (its key file in place, and it or the journal synced) before it returns. A set of keys is saved
// all together or not at all (Commit, SaveTransaction). Failures never throw: a save returns
// false and keeps its reason (LastFailure), a load returns the type's default, and either writes
// the reason to the debug log.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"

namespace dustrun {

// One key's new file text.
struct SaveWrite {
    std::string key;
    std::string text;
};

// Why the last save that failed did, for the player and the command line.
struct SaveFailure {
    std::string key;     // the key whose write failed
    std::string detail;  // the log line's reason
    int error = 0;       // errno of the failed call; 0 when the key or the value was refused
};

// A journal file as it was last seen (device, inode, size, modification and change times).
struct JournalIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0, changed = 0;
    bool operator==(const JournalIdentity&) const = default;
};

// What a player is told went wrong, in a few words ("the disk is full").
std::string SaveFailureReason(const SaveFailure& failure);

class SaveStore {
  public:
    // The folder is created, with its parents, on the first save. Opening the store finishes a
    // save set that a dead process left in the journal and removes the temporary files of
    // writers that died mid-save.
    explicit SaveStore(std::filesystem::path folder);
    // Writes the journal's keys for good and removes it.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // $XDG_DATA_HOME/dustrun when that is an absolute path, else ~/.local/share/dustrun.
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path& Folder() const { return folder_; }

    bool SaveInt(std::string_view key, std::int32_t value);
    // Written in the shortest form that reads back to the same float; NaN and infinities are
    // refused, JSON cannot hold them.
    bool SaveFloat(std::string_view key, float value);
    bool SaveBool(std::string_view key, bool value);
    // The text must be valid UTF-8.
    bool SaveString(std::string_view key, std::string_view value);
    // As the ISO text of DateTime::ToIso.
    bool SaveDateTime(std::string_view key, const DateTime& value);
    // Any JSON value; floating numbers are stored as 32-bit floats. The ordered form keeps the
    // objects' member order in the file.
    bool SaveJson(std::string_view key, const nlohmann::json& value);
    bool SaveJson(std::string_view key, const nlohmann::ordered_json& value);

    // Every key of the set gets its new text, or none does, whenever the process dies or the
    // disk fills (and, as far as fsync promises, the power fails). A key given twice keeps the
    // later text in the place of the first. Key files are put in place in the order given.
    bool Commit(std::vector<SaveWrite> writes);

    // The file text of each type, as the typed saves write it; nullopt, with the reason, for a
    // value that has no JSON form.
    static std::string IntText(std::int32_t value);
    static std::optional<std::string> FloatText(float value, std::string* error = nullptr);
    static std::string BoolText(bool value);
    static std::optional<std::string> StringText(std::string_view value,
                                                 std::string* error = nullptr);
    static std::string DateTimeText(const DateTime& value);
    static std::optional<std::string> JsonText(const nlohmann::json& value,
                                               std::string* error = nullptr);
    static std::optional<std::string> JsonText(const nlohmann::ordered_json& value,
                                               std::string* error = nullptr);

    // The last failed save of this store, and how many have failed: a screen that shows the
    // player's progress watches the count. How many the player has been told of is kept here
    // too, so that a failure just before a scene change is told in the next scene.
    const std::optional<SaveFailure>& LastFailure() const { return lastFailure_; }
    std::uint64_t FailureCount() const { return failureCount_; }
    std::uint64_t ToldFailures() const { return toldFailures_; }
    void MarkFailuresTold() { toldFailures_ = failureCount_; }

    // A missing key, a refused key, an unreadable or malformed file, or a value of another type
    // gives the default (0, 0.0, false, "", DateTime::MinValue()) and a log line naming the key;
    // the file is never touched by a load. Only a regular file of at most kMaxValueBytes is read:
    // a larger one, a FIFO, a device, a folder or a symlink that leads out of the folder is
    // malformed.
    // An int accepts a float-shaped number only when it is whole and within range (3.0 reads as
    // 3, 3.5 is a wrong type); being read as a float, such a number is exact only up to 2^24.
    // A float accepts any number.
    std::int32_t LoadInt(std::string_view key) const;
    float LoadFloat(std::string_view key) const;
    bool LoadBool(std::string_view key) const;
    std::string LoadString(std::string_view key) const;
    DateTime LoadDateTime(std::string_view key) const;
    // Nullopt where the typed loads give their default. Floating numbers come back as 32-bit
    // floats widened exactly to double.
    std::optional<nlohmann::json> LoadJson(std::string_view key) const;
    // The file's text as it is on disk (for listings); nullopt, logged, when it cannot be read.
    std::optional<std::string> LoadRaw(std::string_view key) const;

    // True when a file or a folder of that name exists (a symlink counts as itself; its target
    // is not looked at).
    bool Exists(std::string_view key) const;
    // The keys holding a value (regular files), sorted; the store's own temporary files and
    // names that are not valid keys are left out.
    std::vector<std::string> Keys() const;

    // Why a key is refused, or nullopt when it is fine. A key is a file name directly in the
    // folder, so it must not be empty, "." or "..", nor hold '/', '\\', NUL or other control
    // characters; it must be valid UTF-8, at most kMaxKeyBytes long, and not start with
    // kReservedPrefix.
    static std::optional<std::string> KeyError(std::string_view key);

    // File names are limited to 255 bytes on the usual file systems.
    static constexpr std::size_t kMaxKeyBytes = 255;
    // Names the store keeps for its own files.
    static constexpr std::string_view kReservedPrefix = ".dustrun-";
    // Saves write "<kTempPrefix>XXXXXX" next to the key files, then rename it over the key.
    static constexpr std::string_view kTempPrefix = ".dustrun-tmp-";
    // The new texts of a committed set of keys until every one is on disk for good.
    static constexpr std::string_view kJournalName = ".dustrun-journal";
    // The journal holds at most one text per key; a bigger one is damaged.
    static constexpr std::size_t kMaxJournalBytes = 16 * 1024 * 1024;
    // The largest key file a load reads: the biggest value the game writes (the list of 18 car
    // records) is under 2 kB.
    static constexpr std::size_t kMaxValueBytes = 64 * 1024;

  private:
    friend class SaveTransaction;
    bool WriteText(std::string_view key, std::optional<std::string> text, const std::string& error);
    std::optional<nlohmann::json> ReadValue(std::string_view key) const;
    bool Fail(std::string_view key, const std::string& what, int error);
    // Writes the journal's texts into their keys, synced, and removes it; drops a damaged one.
    void FinishJournal(bool atOpen);
    // The journal's writes (empty when there is none); `damaged` tells one that cannot be used.
    std::vector<SaveWrite> ReadJournal(bool& damaged, std::string& why);

    // The journal this store last wrote, so that it is not read back on every save.
    struct JournalCache {
        JournalIdentity identity;
        std::vector<SaveWrite> writes;
    };
    std::optional<JournalCache> journalCache_;

    std::filesystem::path folder_;
    std::optional<SaveFailure> lastFailure_;
    std::uint64_t failureCount_ = 0;
    std::uint64_t toldFailures_ = 0;
};

}  // namespace dustrun
