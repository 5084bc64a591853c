#pragma once
// The journal's text: the key files a committed save set must hold, with a checksum so that a
// damaged journal is recognised and dropped instead of being copied into the keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/save_store.h"

namespace dustrun::savejournal {

// {"sum":"<16 hex digits>","writes":[["money","460000.0"],["carsdata","[...]"]]}, the sum an
// FNV-1a hash of the compact "writes" array.
std::string Encode(const std::vector<SaveWrite>& writes);
// Nullopt, with the reason, for text that is not a whole journal of valid keys.
std::optional<std::vector<SaveWrite>> Decode(std::string_view text, std::string* error);
// `into` with the values of `newer` put over it: a key keeps its place, new keys go last.
void Merge(std::vector<SaveWrite>& into, const std::vector<SaveWrite>& newer);

}  // namespace dustrun::savejournal
