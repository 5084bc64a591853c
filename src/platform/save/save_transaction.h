#pragma once
// Several keys saved as one: every value is set first, then Commit writes them all or none.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/save_store.h"

namespace dustrun {

class SaveTransaction {
  public:
    explicit SaveTransaction(SaveStore& store) : store_(store) {}

    SaveTransaction& SetInt(std::string_view key, std::int32_t value);
    SaveTransaction& SetFloat(std::string_view key, float value);
    SaveTransaction& SetBool(std::string_view key, bool value);
    SaveTransaction& SetString(std::string_view key, std::string_view value);
    SaveTransaction& SetDateTime(std::string_view key, const DateTime& value);
    SaveTransaction& SetJson(std::string_view key, const nlohmann::ordered_json& value);

    bool empty() const { return writes_.empty() && !refused_; }
    // True when every value is saved; false when none is (a value without a JSON form refuses
    // the whole set). Either way the set is spent.
    bool Commit();

  private:
    void Add(std::string_view key, std::optional<std::string> text, const std::string& error);

    SaveStore& store_;
    std::vector<SaveWrite> writes_;
    std::optional<std::pair<std::string, std::string>> refused_;  // key and reason
};

}  // namespace dustrun
