/*
 * Gathers key and text pairs in memory and hands them to the store in a single call. Each setter
 * has SaveStore turn its value into file text and passes the result to Add, which queues it or
 * notes a refusal. Nothing reaches the store until Commit, which leaves the object empty and
 * usable for another set.
 */
#include "platform/save/save_transaction.h"

namespace dustrun {

void SaveTransaction::Add(std::string_view key, std::optional<std::string> text,
                          const std::string& error) {
    if (!text) {
        // The first refusal wins, so the failure names the earliest bad value; later values are
        // still queued, but Commit drops them.
        if (!refused_) refused_.emplace(std::string(key), error);
        return;
    }
    writes_.push_back({std::string(key), std::move(*text)});
}

SaveTransaction& SaveTransaction::SetInt(std::string_view key, std::int32_t value) {
    Add(key, SaveStore::IntText(value), {});
    return *this;
}

SaveTransaction& SaveTransaction::SetFloat(std::string_view key, float value) {
    std::string error;
    auto text = SaveStore::FloatText(value, &error);
    Add(key, std::move(text), error);
    return *this;
}

SaveTransaction& SaveTransaction::SetBool(std::string_view key, bool value) {
    Add(key, SaveStore::BoolText(value), {});
    return *this;
}

SaveTransaction& SaveTransaction::SetString(std::string_view key, std::string_view value) {
    std::string error;
    auto text = SaveStore::StringText(value, &error);
    Add(key, std::move(text), error);
    return *this;
}

SaveTransaction& SaveTransaction::SetDateTime(std::string_view key, const DateTime& value) {
    Add(key, SaveStore::DateTimeText(value), {});
    return *this;
}

SaveTransaction& SaveTransaction::SetJson(std::string_view key,
                                          const nlohmann::ordered_json& value) {
    std::string error;
    auto text = SaveStore::JsonText(value, &error);
    Add(key, std::move(text), error);
    return *this;
}

bool SaveTransaction::Commit() {
    std::vector<SaveWrite> writes = std::move(writes_);
    // A moved-from vector has no promised contents; clearing it leaves nothing behind for the next
    // set, on the refused path too.
    writes_.clear();
    if (refused_) {
        auto [key, why] = std::move(*refused_);
        // The reason was moved into locals above, so it outlives this reset.
        refused_.reset();
        // Kept by the store like any failed save.
        return store_.Fail(key, "not written: " + why + "; nothing of its set written", 0);
    }
    return store_.Commit(std::move(writes));
}

}  // namespace dustrun
