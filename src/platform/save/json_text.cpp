/*
 * Writes JSON values as compact text and reads such text back, holding floating numbers to 32-bit
 * precision both ways. Writing goes from DumpCompactJson through DumpTop to the recursive Dump,
 * which appends to one string and stops at the first value it cannot represent. Reading parses
 * into a float-based JSON type first, then Convert copies that tree into the ordinary one. Both
 * directions share the depth limit, and on failure return nullopt with a reason if the caller
 * passed somewhere to put it.
 */
#include "platform/save/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "platform/core/number_text.h"

namespace dustrun {
namespace {

// Floating numbers parse with strtof, straight to the nearest float.
using Float32Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;

// Callers may pass null when they do not want the reason.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not well formed (overlong forms,
// surrogates and code points beyond U+10FFFF are refused as the JSON reader refuses them).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    // ASCII stands alone; 0xE2 0x82 0xAC, the euro sign, takes the 3-byte branch below.
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        // After 0xE0 a second byte under 0xA0 would spell a code point below U+0800, which fits in
        // two bytes.
        if (b0 == 0xE0) lo = 0xA0;
        // 0xED followed by 0xA0 or more would be a surrogate, U+D800 to U+DFFF.
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        // The same two limits for four bytes: 0xF0 must reach U+10000, and 0xF4 must not pass
        // U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, 0xC0, 0xC1, or anything from 0xF5 up cannot start a sequence.
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a sequence cut
    // short.
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

// Appends s in quotes, escaped for JSON. On false, out is left with a partial string, so the
// caller has to give up the whole text.
bool AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t len = Utf8SequenceLength(s, i);
            if (len == 0) return false;
            out.append(s.substr(i, len));
            i += len;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return true;
}

template <class Int>
void AppendInteger(std::string& out, Int v) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Appends v and everything in it to out. The top value has depth 0 and each array or object adds
// one, which also bounds the recursion. Members come in the order the type iterates them: sorted
// by name for nlohmann::json, as inserted for ordered_json.
template <class Json>
bool Dump(const Json& v, int depth, std::string& out, std::string* error) {
    using Type = nlohmann::json::value_t;
    if (depth > kMaxJsonDepth) {
        SetError(error, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    switch (v.type()) {
        case Type::null:
            out += "null";
            return true;
        case Type::boolean:
            out += v.template get<bool>() ? "true" : "false";
            return true;
        case Type::number_integer:
            AppendInteger(out, v.template get<std::int64_t>());
            return true;
        case Type::number_unsigned:
            AppendInteger(out, v.template get<std::uint64_t>());
            return true;
        case Type::number_float: {
            // Checked as a double before narrowing, since a value such as 1e300 does not fit a
            // float.
            const double d = v.template get<double>();
            // The negated test also catches NaN.
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                SetError(error,
                         "the number " + std::to_string(d) + " is not a finite 32-bit float");
                return false;
            }
            out += FormatFloat32(static_cast<float>(d));
            return true;
        }
        case Type::string:
            if (!AppendString(out, v.template get_ref<const std::string&>())) {
                SetError(error, "text is not valid UTF-8");
                return false;
            }
            return true;
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& item : v) {
                if (!first) out += ',';
                first = false;
                if (!Dump(item, depth + 1, out, error)) return false;
            }
            out += ']';
            return true;
        }
        case Type::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                if (!AppendString(out, it.key())) {
                    SetError(error, "a member name is not valid UTF-8");
                    return false;
                }
                out += ':';
                if (!Dump(it.value(), depth + 1, out, error)) return false;
            }
            out += '}';
            return true;
        }
        case Type::binary:
            SetError(error, "binary values have no JSON text");
            return false;
        case Type::discarded:
            SetError(error, "the value is discarded");
            return false;
    }
    SetError(error, "unknown value type");
    return false;
}

// Text built before a failure is dropped here, so a caller gets the complete JSON or none.
template <class Json>
std::optional<std::string> DumpTop(const Json& value, std::string* error) {
    std::string out;
    if (!Dump(value, 0, out, error)) return std::nullopt;
    return out;
}

// Copies a parsed tree into an ordinary nlohmann::json, keeping integers, unsigned numbers and
// floats as separate types.
bool Convert(const Float32Json& in, int depth, nlohmann::json& out, std::string* error) {
    using Type = nlohmann::json::value_t;
    if (depth > kMaxJsonDepth) {
        SetError(error, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    switch (in.type()) {
        case Type::number_float: {
            const float f = in.get<float>();
            if (!std::isfinite(f)) {
                SetError(error, "a number is beyond the 32-bit float range");
                return false;
            }
            // Widening is exact: 0.1 is held as the double nearest to nothing but its float value,
            // so narrowing it again when dumping gives the same float.
            out = static_cast<double>(f);
            return true;
        }
        case Type::array:
            // Set before the loop so that an empty array stays an array; a fresh json value is
            // null. The object case does the same.
            out = nlohmann::json::array();
            for (const auto& item : in) {
                nlohmann::json converted;
                if (!Convert(item, depth + 1, converted, error)) return false;
                out.push_back(std::move(converted));
            }
            return true;
        case Type::object:
            out = nlohmann::json::object();
            for (auto it = in.begin(); it != in.end(); ++it) {
                nlohmann::json converted;
                if (!Convert(it.value(), depth + 1, converted, error)) return false;
                // The source holds its members in a map, so names are already unique and emplace
                // drops none.
                out.emplace(it.key(), std::move(converted));
            }
            return true;
        case Type::null:
            out = nullptr;
            return true;
        case Type::boolean:
            out = in.get<bool>();
            return true;
        case Type::number_integer:
            out = in.get<std::int64_t>();
            return true;
        case Type::number_unsigned:
            out = in.get<std::uint64_t>();
            return true;
        case Type::string:
            out = in.get_ref<const std::string&>();
            return true;
        case Type::binary:
        case Type::discarded:
            break;
    }
    SetError(error, "unexpected value type");
    return false;
}

}  // namespace

// Gives a finite float as text that reads back as a floating number, never as an integer: 3
// becomes "3.0". Dump rules out infinities and NaN before calling it.
std::string FormatFloat32(float value) {
    char buf[48];
    // Whole values below 10^15 (every sum of money) are written in plain digits, never in
    // exponent form: 25000000 is "25000000.0", not "2.5e+07".
    constexpr double kPlainBelow = 1e15;
    if (std::isfinite(value) && std::trunc(value) == value &&
        std::fabs(static_cast<double>(value)) < kPlainBelow) {
        char* p = buf;
        // The sign is written apart because the integer below has none for zero: -0.0 comes out as
        // "-0.0".
        if (std::signbit(value)) *p++ = '-';
        const auto whole = static_cast<std::int64_t>(std::fabs(static_cast<double>(value)));
        const auto r = std::to_chars(p, buf + sizeof buf, whole);
        return std::string(buf, r.ptr) + ".0";
    }
    std::string out = ShortestText(value);
    // A point or an exponent already marks the text as floating; without either, ".0" is added.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

std::optional<std::string> DumpCompactJson(const nlohmann::json& value, std::string* error) {
    return DumpTop(value, error);
}

std::optional<std::string> DumpCompactJson(const nlohmann::ordered_json& value,
                                           std::string* error) {
    return DumpTop(value, error);
}

// Parsing straight to float avoids rounding twice, first to double and then to float, which can
// land on a neighbouring value. Syntax errors arrive as exceptions and are turned into nullopt
// here.
std::optional<nlohmann::json> ParseSaveJson(std::string_view text, std::string* error) {
    Float32Json parsed;
    try {
        parsed = Float32Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        SetError(error, e.what());
        return std::nullopt;
    }
    nlohmann::json out;
    if (!Convert(parsed, 0, out, error)) return std::nullopt;
    return out;
}

}  // namespace dustrun
