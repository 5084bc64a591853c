/*
 * Turns a list of key writes into the journal's text and back, and merges one list into another.
 * Encode and Decode both compute the sum over DumpCompactJson's text of the list, so the two agree
 * only while that text stays the same for the same strings.
 */
#include "platform/save/save_journal.h"

#include <cstdint>
#include <cstdio>

#include "platform/save/json_text.h"

namespace dustrun::savejournal {
namespace {

std::string Sum(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and
        // the sum would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string DumpWrites(const nlohmann::json& writes) {
    return DumpCompactJson(writes).value_or(std::string());
}

}  // namespace

std::string Encode(const std::vector<SaveWrite>& writes) {
    nlohmann::json list = nlohmann::json::array();
    // The inner braces hold two plain strings, so each entry becomes an array of key and text, not
    // an object.
    for (const SaveWrite& w : writes) list.push_back({w.key, w.text});
    const std::string body = DumpWrites(list);
    return "{\"sum\":\"" + Sum(body) + "\",\"writes\":" + body + "}";
}

std::optional<std::vector<SaveWrite>> Decode(std::string_view text, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::vector<SaveWrite>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string why;
    const auto value = ParseSaveJson(text, &why);
    if (!value) return fail("not whole JSON (" + why + ")");
    // The contains tests must come first: reading an absent member of a const object with [] is
    // undefined.
    if (!value->is_object() || !value->contains("sum") || !value->contains("writes") ||
        !(*value)["sum"].is_string() || !(*value)["writes"].is_array())
        return fail("not a journal");
    const nlohmann::json& list = (*value)["writes"];
    // The list is dumped again instead of hashing the raw text, so whitespace between tokens does
    // not affect the match.
    if (Sum(DumpWrites(list)) != (*value)["sum"].get<std::string>())
        return fail("its checksum does not match");
    std::vector<SaveWrite> writes;
    for (const nlohmann::json& w : list) {
        if (!w.is_array() || w.size() != 2 || !w[0].is_string() || !w[1].is_string())
            return fail("an entry is not a key and a text");
        SaveWrite write{w[0].get<std::string>(), w[1].get<std::string>()};
        // FinishJournal uses each key as a file name in the save folder, so a key must pass the
        // same rules here as in Commit.
        if (auto bad = SaveStore::KeyError(write.key)) return fail("a key is refused: " + *bad);
        writes.push_back(std::move(write));
    }
    return writes;
}

// The last value of a repeated key wins: merging a=1, b=2, a=3 into an empty list gives a=3, b=2.
// Commit relies on this to reduce its writes to one per key.
void Merge(std::vector<SaveWrite>& into, const std::vector<SaveWrite>& newer) {
    for (const SaveWrite& w : newer) {
        bool found = false;
        for (SaveWrite& old : into) {
            if (old.key == w.key) {
                old.text = w.text;
                found = true;
                break;
            }
        }
        if (!found) into.push_back(w);
    }
}

}  // namespace dustrun::savejournal
