/*
 * Converts typed values to JSON text and back, one file per key. Each Save method makes the text
 * and passes it through WriteText to Commit, which does the locking and writing. The typed Load
 * methods go through ReadValue and LoadRaw, which log any failure, and then check the type
 * themselves; whatever goes wrong, the caller gets a default. KeyError guards both directions,
 * since a key is used directly as a file name.
 */
#include "platform/save/save_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/save/json_text.h"
#include "platform/save/save_files.h"

namespace dustrun {
namespace fs = std::filesystem;
namespace {

using savefiles::Quoted;

void Log(std::string_view key, std::string_view what) {
    DebugLog::Write("save key " + Quoted(key) + " " + std::string(what));
}

// A short excerpt of a value for "wrong type" log lines.
std::string Excerpt(const nlohmann::json& value) {
    std::string text = DumpCompactJson(value).value_or("?");
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

void LogWrongType(std::string_view key, std::string_view wanted, const nlohmann::json& found) {
    Log(key, "holds " + Excerpt(found) + ", not " + std::string(wanted) + "; using the default");
}

}  // namespace

// Loads read the key files and never look in the journal, so a set that was cut short has to be
// put in place here, before the first load. An empty folder path means the current directory.
SaveStore::SaveStore(fs::path folder)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)) {
    FinishJournal(true);
}

// A journal left over at closing is normal after a set was saved, so false keeps the message about
// a save cut short out of the log.
SaveStore::~SaveStore() { FinishJournal(false); }

// Tries an absolute XDG_DATA_HOME, then HOME, then the user's passwd entry, then the current
// directory. XDG_DATA_HOME=/data gives /data/dustrun, while a relative "data" is passed over and
// HOME=/home/u gives /home/u/.local/share/dustrun.
fs::path SaveStore::DefaultFolder() {
    // The base directory rules: a relative $XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "dustrun";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    // `home` can still be null or empty here, when the passwd lookup finds nothing or names no
    // folder.
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "dustrun";
}

// Returns the reason a key is refused, or nullopt for a usable one. Saving, loading, listing and
// decoding the journal all ask here, so a tighter rule also makes existing files with such names
// unreachable.
std::optional<std::string> SaveStore::KeyError(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key == "." || key == "..") return "\".\" and \"..\" name folders, not keys";
    // The limit counts bytes, not characters, so a key with accented letters reaches it sooner.
    if (key.size() > kMaxKeyBytes)
        return "the key is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\') return "the key holds a path separator";
        if (c == 0) return "the key holds a NUL character";
        if (c < 0x20 || c == 0x7F) return "the key holds a control character";
    }
    // The dump serves only as a UTF-8 test; its text is thrown away.
    if (!DumpCompactJson(nlohmann::json(std::string(key)))) return "the key is not valid UTF-8";
    // This also keeps names with the reserved prefix out of Keys and out of reach of the loads.
    if (key.starts_with(kReservedPrefix))
        return "keys starting with \"" + std::string(kReservedPrefix) +
               "\" are the store's own files";
    return std::nullopt;
}

std::string SaveStore::IntText(std::int32_t value) { return std::to_string(value); }

std::optional<std::string> SaveStore::FloatText(float value, std::string* error) {
    // JSON has no NaN or infinity. The reason set here reaches the failure record through
    // SaveFloat and WriteText.
    if (!std::isfinite(value)) {
        if (error) *error = std::to_string(value) + " has no JSON form";
        return std::nullopt;
    }
    return FormatFloat32(value);
}

std::string SaveStore::BoolText(bool value) { return value ? "true" : "false"; }

std::optional<std::string> SaveStore::StringText(std::string_view value, std::string* error) {
    return DumpCompactJson(nlohmann::json(std::string(value)), error);
}

std::string SaveStore::DateTimeText(const DateTime& value) {
    return DumpCompactJson(nlohmann::json(value.ToIso())).value_or("\"\"");
}

std::optional<std::string> SaveStore::JsonText(const nlohmann::json& value, std::string* error) {
    return DumpCompactJson(value, error);
}

std::optional<std::string> SaveStore::JsonText(const nlohmann::ordered_json& value,
                                               std::string* error) {
    return DumpCompactJson(value, error);
}

bool SaveStore::WriteText(std::string_view key, std::optional<std::string> text,
                          const std::string& error) {
    if (!text) {
        // With no text Commit is never reached, so the key is checked here; a bad key is then
        // reported ahead of the bad value.
        if (auto why = KeyError(key)) return Fail(key, "refused: " + *why + "; nothing written", 0);
        return Fail(key, "not written: " + error, 0);
    }
    // A set of one: Commit writes it straight into place unless the journal already holds the key.
    return Commit({{std::string(key), std::move(*text)}});
}

bool SaveStore::SaveInt(std::string_view key, std::int32_t value) {
    // The digits of an integer are already valid JSON and cannot fail to convert, so there is no
    // reason to pass on.
    return WriteText(key, IntText(value), {});
}

bool SaveStore::SaveFloat(std::string_view key, float value) {
    std::string error;
    auto text = FloatText(value, &error);
    return WriteText(key, std::move(text), error);
}

bool SaveStore::SaveBool(std::string_view key, bool value) {
    return WriteText(key, BoolText(value), {});
}

bool SaveStore::SaveString(std::string_view key, std::string_view value) {
    std::string error;
    auto text = StringText(value, &error);
    return WriteText(key, std::move(text), error);
}

bool SaveStore::SaveDateTime(std::string_view key, const DateTime& value) {
    return WriteText(key, DateTimeText(value), {});
}

bool SaveStore::SaveJson(std::string_view key, const nlohmann::json& value) {
    std::string error;
    auto text = JsonText(value, &error);
    return WriteText(key, std::move(text), error);
}

bool SaveStore::SaveJson(std::string_view key, const nlohmann::ordered_json& value) {
    std::string error;
    auto text = JsonText(value, &error);
    return WriteText(key, std::move(text), error);
}

std::optional<std::string> SaveStore::LoadRaw(std::string_view key) const {
    if (auto why = KeyError(key)) {
        Log(key, "refused: " + *why + "; using the default");
        return std::nullopt;
    }
    std::string text, error;
    auto path = savefiles::KeyPath(folder_, key, error);
    // A path refused by KeyPath is treated as a failed read, so both end in the same log line with
    // the reason from `error`.
    switch (path ? savefiles::ReadCapped(*path, kMaxValueBytes, text, error)
                 : savefiles::ReadResult::Failed) {
        case savefiles::ReadResult::Ok:
            return text;
        case savefiles::ReadResult::Missing:
            Log(key, "is missing; using the default");
            break;
        case savefiles::ReadResult::Failed:
            Log(key, "cannot be read (" + error + "); using the default");
            break;
    }
    return std::nullopt;
}

// Logs the cause of each failure itself, so the typed loads return their default on nullopt
// without another line.
std::optional<nlohmann::json> SaveStore::ReadValue(std::string_view key) const {
    auto text = LoadRaw(key);
    if (!text) return std::nullopt;
    std::string error;
    auto value = ParseSaveJson(*text, &error);
    if (!value) Log(key, "holds malformed JSON (" + error + "); using the default");
    return value;
}

std::optional<nlohmann::json> SaveStore::LoadJson(std::string_view key) const {
    return ReadValue(key);
}

std::int32_t SaveStore::LoadInt(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return 0;
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value->is_number_integer()) {
        // Unsigned values above the int64 range fail the comparison below as well.
        if (value->is_number_unsigned()) {
            // Compared as unsigned 64-bit, before any narrowing: 3000000000 is above 2147483647,
            // so it falls through to the log line and 0 instead of wrapping to a negative number.
            if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
                return static_cast<std::int32_t>(value->get<std::uint64_t>());
        } else {
            const auto v = value->get<std::int64_t>();
            if (v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
        }
    } else if (value->is_number_float()) {
        // A hand-edited "3.0" still means 3; a fraction is not an int.
        const double v = value->get<double>();
        // The range is tested before the cast, because casting a double outside the int range is
        // undefined. 2.5 differs from its truncation 2 and is refused; both limits are exact as
        // doubles.
        if (v == std::trunc(v) && v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
    }
    LogWrongType(key, "a 32-bit integer", *value);
    return 0;
}

float SaveStore::LoadFloat(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return 0.0f;
    // Integers pass as well, so a key holding 5 loads as 5.0f.
    if (value->is_number()) return value->get<float>();
    LogWrongType(key, "a number", *value);
    return 0.0f;
}

bool SaveStore::LoadBool(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return false;
    // Nothing is converted: the number 1 or the text "true" is logged as the wrong type and gives
    // false.
    if (value->is_boolean()) return value->get<bool>();
    LogWrongType(key, "true or false", *value);
    return false;
}

std::string SaveStore::LoadString(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return {};
    if (value->is_string()) return value->get<std::string>();
    LogWrongType(key, "a text", *value);
    return {};
}

DateTime SaveStore::LoadDateTime(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return DateTime::MinValue();
    if (value->is_string()) {
        // A string that does not parse falls through to the same log line and default as a value
        // of another type.
        if (auto parsed = DateTime::ParseIso(value->get_ref<const std::string&>())) return *parsed;
    }
    LogWrongType(key, "an ISO date-time", *value);
    return DateTime::MinValue();
}

bool SaveStore::Exists(std::string_view key) const {
    if (auto why = KeyError(key)) {
        Log(key, "refused: " + *why);
        return false;
    }
    // The entry itself, not what a symlink points to: nothing outside the folder is looked at.
    std::error_code ec;
    // A folder or a dangling symlink also counts as existing, so true does not promise that a load
    // will find a value.
    return fs::exists(fs::symlink_status(folder_ / fs::path(key), ec));
}

// Lists names that are valid keys and lead to a regular file, directly or through a symlink within
// the folder. A missing folder gives an empty list, and an error on the way ends the listing with
// the names found so far.
std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (KeyError(name)) continue;
        std::string why;
        auto path = savefiles::KeyPath(folder_, name, why);
        std::error_code typeError;
        if (!path || !fs::is_regular_file(*path, typeError)) continue;
        keys.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting by bytes makes the result the same for the same set
    // of files.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace dustrun
