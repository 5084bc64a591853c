/*
 * Turns the words after "save" into a listing, a read or a write on the SaveStore, and into an
 * exit code. RunSaveCommand checks the shape of the command and the type name, then hands over to
 * List, Get or Set. Values go to out, while problems and notes go to err, so a script can read the
 * value alone. Set parses and checks the whole text before it calls the store, which is why its
 * refusals can promise that nothing was written.
 */
#include "app/save_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/save/json_text.h"
#include "profile/car_record.h"

namespace dustrun {
namespace {

constexpr int kOk = 0;
constexpr int kWriteFailed = 1;
constexpr int kBadInput = 2;

constexpr std::string_view kUsage =
    "usage: dustrun save list\n"
    "       dustrun save get KEY --type T\n"
    "       dustrun save set KEY T VALUE\n"
    "  T: int, float, bool, string, datetime, cars (a JSON array of car records)\n";

enum class ValueType { Int, Float, Bool, String, DateTime, Cars };

// Names match exactly, in lower case; for anything else the caller reports an unknown type.
std::optional<ValueType> ParseType(std::string_view name) {
    if (name == "int") return ValueType::Int;
    if (name == "float") return ValueType::Float;
    if (name == "bool") return ValueType::Bool;
    if (name == "string") return ValueType::String;
    if (name == "datetime") return ValueType::DateTime;
    if (name == "cars") return ValueType::Cars;
    return std::nullopt;
}

// The key as JSON text, so a refused key with control characters stays on one line.
std::string Shown(std::string_view key) {
    // Text that is not UTF-8 has no JSON form, and the key is then shown as it came.
    return DumpCompactJson(nlohmann::json(std::string(key))).value_or(std::string(key));
}

// Returns the exit code as well, so a caller can report and leave in one statement.
int Usage(std::ostream& err, std::string_view problem) {
    err << "dustrun save: " << problem << "\n" << kUsage;
    return kBadInput;
}

bool CheckKey(std::string_view key, std::ostream& err) {
    if (auto why = SaveStore::KeyError(key)) {
        err << "dustrun save: refused key " << Shown(key) << ": " << *why << "\n";
        return false;
    }
    return true;
}

int List(const SaveStore& store, std::ostream& out) {
    for (const auto& key : store.Keys()) {
        // The raw text is shown without being parsed as a type, so a value that Get could not read
        // is still visible here. A key whose text cannot be loaded gets an empty column.
        const auto text = store.LoadRaw(key);
        out << key << '\t' << text.value_or("") << '\n';
    }
    return kOk;
}

int Get(const SaveStore& store, std::string_view key, ValueType type, std::ostream& out,
        std::ostream& err) {
    if (!CheckKey(key, err)) return kBadInput;
    // The game goes on with the default when a key is missing or unreadable; show the value it
    // would use and pass the store's reason on.
    const std::size_t logBefore = DebugLog::Lines().size();
    switch (type) {
        case ValueType::Int:
            out << store.LoadInt(key) << '\n';
            break;
        case ValueType::Float:
            out << FormatFloat32(store.LoadFloat(key)) << '\n';
            break;
        case ValueType::Bool:
            out << (store.LoadBool(key) ? "true" : "false") << '\n';
            break;
        case ValueType::String:
            out << store.LoadString(key) << '\n';
            break;
        case ValueType::DateTime:
            out << store.LoadDateTime(key).ToIso() << '\n';
            break;
        case ValueType::Cars: {
            const auto json = store.LoadJson(key);
            std::string why;
            // Without JSON there is nothing to convert, and cars stays empty just as it does for
            // JSON that is not a car list. Both print an empty array.
            const auto cars = json ? CarsFromJson(*json, &why) : std::nullopt;
            out << DumpCompactJson(CarsToJson(cars.value_or(std::vector<CarRecord>{})))
                       .value_or("[]")
                << '\n';
            // Only for JSON that loaded but holds no car list; when nothing loaded, any reason
            // comes from the log lines below.
            if (json && !cars) err << "note: not a car list (" << why << "); the game reads none\n";
            break;
        }
    }
    const auto& lines = DebugLog::Lines();
    // Only the lines logged since logBefore belong to this read. They are notes, not errors: the
    // exit code stays 0, because a default was still shown.
    for (std::size_t i = logBefore; i < lines.size(); ++i) err << "note: " << lines[i] << '\n';
    return kOk;
}

// The store reads no key file over kMaxValueBytes, so a longer value would be written and then
// read as the default: refused before anything is written.
template <class JsonValue>
bool FitsTheStore(const JsonValue& value, std::ostream& err) {
    // Measured in the saved form, where quotes and escapes count: a string of 10 plain letters
    // takes 12 bytes.
    const auto text = DumpCompactJson(value);
    // A value of exactly the limit still fits. One that cannot be dumped has no size to test and
    // passes, so the String case refuses such text before it asks here.
    if (!text || text->size() <= SaveStore::kMaxValueBytes) return true;
    err << "dustrun save: the value takes " << text->size() << " bytes as saved, more than the "
        << SaveStore::kMaxValueBytes << " a key can hold; nothing written\n";
    return false;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    if constexpr (std::is_floating_point_v<Number>) {
        // The qualified name reaches the two-argument parser of the enclosing namespace, which
        // this template would otherwise hide.
        if (!dustrun::ParseNumber(text, value)) return std::nullopt;
    } else {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole text: "12x" stops early, "+5" and " 12" fail at their
        // first character, and 3000000000 is out of range for 32 bits.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    }
    return value;
}

int Set(SaveStore& store, std::string_view key, ValueType type, std::string_view text,
        std::ostream& err) {
    if (!CheckKey(key, err)) return kBadInput;
    // Reports the refused text and gives the exit code, so that each case can return it directly.
    const auto bad = [&](std::string_view wanted) {
        err << "dustrun save: \"" << text << "\" is not " << wanted << "; nothing written\n";
        return kBadInput;
    };
    bool saved = false;
    switch (type) {
        case ValueType::Int: {
            const auto v = ParseNumber<std::int32_t>(text);
            if (!v) return bad("a 32-bit integer");
            saved = store.SaveInt(key, *v);
            break;
        }
        case ValueType::Float: {
            const auto v = ParseNumber<float>(text);
            // Parsing alone is not enough: an infinity or a NaN is refused as well.
            if (!v || !std::isfinite(*v)) return bad("a finite 32-bit float");
            saved = store.SaveFloat(key, *v);
            break;
        }
        case ValueType::Bool:
            if (text != "true" && text != "false") return bad("true or false");
            saved = store.SaveBool(key, text == "true");
            break;
        case ValueType::String:
            // This has to come before the size check, which lets text without a JSON form through.
            if (!DumpCompactJson(nlohmann::json(std::string(text)))) return bad("UTF-8 text");
            if (!FitsTheStore(nlohmann::json(std::string(text)), err)) return kBadInput;
            saved = store.SaveString(key, text);
            break;
        case ValueType::DateTime: {
            const auto v = DateTime::ParseIso(text);
            if (!v) return bad("an ISO date-time like 2026-03-01T09:00:00.0000000+05:30");
            saved = store.SaveDateTime(key, *v);
            break;
        }
        case ValueType::Cars: {
            std::string why;
            const auto json = ParseSaveJson(text, &why);
            // The conversion runs only on text that parsed, so why holds the reason of the step
            // that failed.
            const auto cars = json ? CarsFromJson(*json, &why) : std::nullopt;
            if (!cars) {
                err << "dustrun save: not a car list (" << why << "); nothing written\n";
                return kBadInput;
            }
            // The records are turned back into JSON, and that form is measured and saved, not the
            // text as typed.
            if (!FitsTheStore(CarsToJson(*cars), err)) return kBadInput;
            saved = store.SaveJson(key, CarsToJson(*cars));
            break;
        }
    }
    // The value was good but the store could not write it, hence a different exit code from the
    // refusals above. The store's reason is added when it has one.
    if (!saved) {
        err << "dustrun save: could not write " << Shown(key) << " in " << store.Folder().string();
        if (const auto& failure = store.LastFailure())
            err << ": " << SaveFailureReason(*failure) << " (" << failure->detail << ")";
        err << '\n';
        return kWriteFailed;
    }
    return kOk;
}

}  // namespace

int RunSaveCommand(SaveStore& store, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) return Usage(err, "missing subcommand");
    const std::string& command = args[0];

    if (command == "list") {
        if (args.size() != 1) return Usage(err, "list takes no arguments");
        return List(store, out);
    }

    if (command == "get") {
        // KEY and --type T, in either order.
        std::optional<std::string> key, typeName;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // Taking the next word here keeps it from being read as the KEY. A last "--type" with
            // no word after it falls through: "get --type" takes it as the key and then fails for
            // want of a type.
            if (args[i] == "--type" && i + 1 < args.size() && !typeName) {
                typeName = args[++i];
            } else if (args[i].starts_with("--type=") && !typeName) {
                // Skips the 7 characters of "--type=", so "--type=int" gives "int"; with nothing
                // after the sign, the empty name is refused as an unknown type.
                typeName = args[i].substr(7);
            } else if (!key) {
                key = args[i];
            } else {
                return Usage(err, "unexpected argument \"" + args[i] + "\"");
            }
        }
        if (!key) return Usage(err, "get needs a KEY");
        if (!typeName) return Usage(err, "get needs --type T");
        const auto type = ParseType(*typeName);
        if (!type) return Usage(err, "unknown type \"" + *typeName + "\"");
        return Get(store, *key, *type, out, err);
    }

    if (command == "set") {
        // The count includes "set" itself, so a value with spaces must arrive as one quoted word.
        if (args.size() != 4) return Usage(err, "set needs KEY T VALUE");
        const auto type = ParseType(args[2]);
        if (!type) return Usage(err, "unknown type \"" + args[2] + "\"");
        return Set(store, args[1], *type, args[3], err);
    }

    return Usage(err, "unknown subcommand \"" + command + "\"");
}

}  // namespace dustrun
