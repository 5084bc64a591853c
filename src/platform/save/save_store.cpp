#include "platform/save/save_store.h"

#include <fcntl.h>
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

ReadResult ReadWholeFile(const fs::path& path, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = ErrnoText(errno);
        return ReadResult::Failed;
    }
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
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
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)) {}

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
    std::string failure;
    if (!WriteAll(fd, text)) {
        failure = "writing failed: " + ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        failure = "syncing failed: " + ErrnoText(errno);
    }
    if (::close(fd) != 0 && failure.empty()) failure = "closing failed: " + ErrnoText(errno);
    if (failure.empty() && ::rename(temp.c_str(), (folder_ / fs::path(key)).c_str()) != 0)
        failure = "renaming into place failed: " + ErrnoText(errno);
    if (!failure.empty()) {
        ::unlink(temp.c_str());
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
    switch (ReadWholeFile(folder_ / fs::path(key), text, error)) {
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
    std::error_code ec;
    return fs::exists(folder_ / fs::path(key), ec);
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (KeyError(name) || !it->is_regular_file(typeError)) continue;
        keys.push_back(std::move(name));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace dustrun
