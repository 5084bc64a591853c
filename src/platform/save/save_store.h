#pragma once
// The key-per-file save library: every key is a file of that name in one folder, holding the
// value as compact UTF-8 JSON and nothing else. All calls are synchronous; a save is on disk
// (written, synced and renamed into place) before it returns. Failures never throw: a save
// returns false, a load returns the type's default, and either writes the reason to the debug
// log.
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

class SaveStore {
  public:
    // The folder is created, with its parents, on the first save. Opening the store removes
    // temporary files left by a writer that died mid-save (see kStaleTempAge).
    explicit SaveStore(std::filesystem::path folder);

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
    // kTempPrefix.
    static std::optional<std::string> KeyError(std::string_view key);

    // File names are limited to 255 bytes on the usual file systems.
    static constexpr std::size_t kMaxKeyBytes = 255;
    // Saves write "<kTempPrefix>XXXXXX" next to the key files, then rename it over the key.
    static constexpr std::string_view kTempPrefix = ".dustrun-tmp-";
    // The largest key file a load reads: the biggest value the game writes (the list of 18 car
    // records) is under 2 kB.
    static constexpr std::size_t kMaxValueBytes = 64 * 1024;
    // A temporary file is stale when no writer holds its lock and it is at least this old; a
    // writer locks its file right after creating it and keeps the lock until the rename.
    static constexpr std::chrono::seconds kStaleTempAge{60};

  private:
    bool WriteText(std::string_view key, std::string_view text);
    template <class JsonValue>
    bool SaveDumped(std::string_view key, const JsonValue& value);
    std::optional<nlohmann::json> ReadValue(std::string_view key) const;

    std::filesystem::path folder_;
};

}  // namespace dustrun
