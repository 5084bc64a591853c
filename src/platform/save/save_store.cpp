#include "platform/save/save_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace dustrun {
namespace fs = std::filesystem;
namespace {

// The key as it appears in log lines: quoted, with anything unprintable escaped so a refused
// key cannot garble the log.
std::string Quoted(std::string_view key) {
    if (auto json = DumpCompactJson(nlohmann::json(std::string(key)))) {
        std::string out;
        for (const char c : *json) {
            if (c == 0x7F) {
                out += "\\u007f";
            } else {
                out += c;
            }
        }
        return out;
    }
    // Not UTF-8: escape every byte outside printable ASCII.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void Log(std::string_view key, std::string_view what) {
    DebugLog::Write("save key " + Quoted(key) + " " + std::string(what));
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

enum class ReadResult { Ok, Missing, Failed };

// The file a key names: the entry itself, or the target of a symlink that stays in the folder.
// Nullopt, with the reason, for a symlink that leads anywhere else (or nowhere).
std::optional<fs::path> KeyPath(const fs::path& folder, std::string_view key, std::string& error) {
    fs::path path = folder / fs::path(key);
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::canonical(path, ec);
    if (ec) {
        error = "a symlink to nothing readable: " + ec.message();
        return std::nullopt;
    }
    fs::path home = fs::canonical(folder, ec);
    if (ec || target.parent_path() != home) {
        error = "a symlink out of the save folder";
        return std::nullopt;
    }
    return target;
}

ReadResult ReadKeyFile(const fs::path& folder, std::string_view key, std::string& out,
                       std::string& error) {
    auto path = KeyPath(folder, key, error);
    if (!path) return ReadResult::Failed;
    // Without O_NONBLOCK a FIFO would block the open until a writer came; without O_NOFOLLOW a
    // link swapped in after the check above would be followed.
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = errno == ELOOP ? "a symlink out of the save folder" : ErrnoText(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    const auto tooLarge = [&] {
        error = "larger than " + std::to_string(SaveStore::kMaxValueBytes) + " bytes";
        ::close(fd);
        return ReadResult::Failed;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > SaveStore::kMaxValueBytes) return tooLarge();
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            // The file may grow while it is read.
            if (out.size() > SaveStore::kMaxValueBytes) return tooLarge();
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = ErrnoText(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Removes temporary files that no writer holds any more (a process killed mid-save). A writer
// holds an exclusive lock on its temporary file from creating it until it is renamed into place,
// and a file younger than kStaleTempAge is never touched, which also covers the instant between
// creating and locking it.
void RemoveStaleTemps(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e;
        if (!name.starts_with(SaveStore::kTempPrefix) || !it->is_regular_file(e) ||
            it->is_symlink(e))
            continue;
        const auto written = fs::last_write_time(it->path(), e);
        if (e || now - written < SaveStore::kStaleTempAge) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(it->path().c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            ::unlink(it->path().c_str());
            DebugLog::Write("save store removed the stale temporary file " + name);
        }
        ::close(fd);
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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

SaveStore::SaveStore(fs::path folder)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)) {
    RemoveStaleTemps(folder_);
}

fs::path SaveStore::DefaultFolder() {
    // The base directory rules: a relative $XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "dustrun";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "dustrun";
}

std::optional<std::string> SaveStore::KeyError(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key == "." || key == "..") return "\".\" and \"..\" name folders, not keys";
    if (key.size() > kMaxKeyBytes)
        return "the key is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\') return "the key holds a path separator";
        if (c == 0) return "the key holds a NUL character";
        if (c < 0x20 || c == 0x7F) return "the key holds a control character";
    }
    if (!DumpCompactJson(nlohmann::json(std::string(key)))) return "the key is not valid UTF-8";
    if (key.starts_with(kTempPrefix))
        return "keys starting with \"" + std::string(kTempPrefix) +
               "\" are the store's temporary files";
    return std::nullopt;
}

bool SaveStore::WriteText(std::string_view key, std::string_view text) {
    if (auto why = KeyError(key)) {
        Log(key, "refused: " + *why + "; nothing written");
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        Log(key, "not written: cannot create the folder " + folder_.string() + ": " + ec.message());
        return false;
    }

    // Write a temporary file and rename it over the key, so a crash or a full disk leaves
    // either the old value or the new one, never half a file.
    std::string temp = (folder_ / (std::string(kTempPrefix) + "XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log(key, "not written: cannot create a temporary file: " + ErrnoText(errno));
        return false;
    }
    // Held until the file is renamed into place: RemoveStaleTemps leaves a locked file alone.
    ::flock(fd, LOCK_EX);
    std::string failure;
    if (!WriteAll(fd, text)) {
        failure = "writing failed: " + ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        failure = "syncing failed: " + ErrnoText(errno);
    } else if (::rename(temp.c_str(), (folder_ / fs::path(key)).c_str()) != 0) {
        failure = "renaming into place failed: " + ErrnoText(errno);
    }
    if (!failure.empty()) ::unlink(temp.c_str());
    ::close(fd);
    if (!failure.empty()) {
        Log(key, "not written: " + failure);
        return false;
    }

    // Make the rename itself durable. The value is already in place, so a failure here is not
    // worth failing the save for.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool SaveStore::SaveInt(std::string_view key, std::int32_t value) {
    return WriteText(key, std::to_string(value));
}

bool SaveStore::SaveFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log(key, "not written: " + std::to_string(value) + " has no JSON form");
        return false;
    }
    return WriteText(key, FormatFloat32(value));
}

bool SaveStore::SaveBool(std::string_view key, bool value) {
    return WriteText(key, value ? "true" : "false");
}

bool SaveStore::SaveString(std::string_view key, std::string_view value) {
    return SaveJson(key, nlohmann::json(std::string(value)));
}

bool SaveStore::SaveDateTime(std::string_view key, const DateTime& value) {
    return SaveJson(key, nlohmann::json(value.ToIso()));
}

template <class JsonValue>
bool SaveStore::SaveDumped(std::string_view key, const JsonValue& value) {
    std::string error;
    auto text = DumpCompactJson(value, &error);
    if (!text) {
        Log(key, "not written: " + error);
        return false;
    }
    return WriteText(key, *text);
}

bool SaveStore::SaveJson(std::string_view key, const nlohmann::json& value) {
    return SaveDumped(key, value);
}

bool SaveStore::SaveJson(std::string_view key, const nlohmann::ordered_json& value) {
    return SaveDumped(key, value);
}

std::optional<std::string> SaveStore::LoadRaw(std::string_view key) const {
    if (auto why = KeyError(key)) {
        Log(key, "refused: " + *why + "; using the default");
        return std::nullopt;
    }
    std::string text, error;
    switch (ReadKeyFile(folder_, key, text, error)) {
        case ReadResult::Ok:
            return text;
        case ReadResult::Missing:
            Log(key, "is missing; using the default");
            break;
        case ReadResult::Failed:
            Log(key, "cannot be read (" + error + "); using the default");
            break;
    }
    return std::nullopt;
}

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
            if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
                return static_cast<std::int32_t>(value->get<std::uint64_t>());
        } else {
            const auto v = value->get<std::int64_t>();
            if (v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
        }
    } else if (value->is_number_float()) {
        // A hand-edited "3.0" still means 3; a fraction is not an int.
        const double v = value->get<double>();
        if (v == std::trunc(v) && v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
    }
    LogWrongType(key, "a 32-bit integer", *value);
    return 0;
}

float SaveStore::LoadFloat(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return 0.0f;
    if (value->is_number()) return value->get<float>();
    LogWrongType(key, "a number", *value);
    return 0.0f;
}

bool SaveStore::LoadBool(std::string_view key) const {
    const auto value = ReadValue(key);
    if (!value) return false;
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
    return fs::exists(fs::symlink_status(folder_ / fs::path(key), ec));
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (KeyError(name)) continue;
        std::string why;
        auto path = KeyPath(folder_, name, why);
        std::error_code typeError;
        if (!path || !fs::is_regular_file(*path, typeError)) continue;
        keys.push_back(std::move(name));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace dustrun
