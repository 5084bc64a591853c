#include "platform/core/data_json.h"

#include <vector>

namespace dustrun {
namespace {

// Builds the value as the parser reports it, keeping track of where it is so that an error
// can name its place, and refusing to go deeper than the limit.
class LocatingBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LocatingBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(number_integer_t v) { return Put(v); }
    bool number_unsigned(number_unsigned_t v) { return Put(v); }
    bool number_float(number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(binary_t&) {
        reason_ = "binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(string_t& k) {
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at ..." reads better without the tag.
        std::string_view what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.") && close != npos)
            what.remove_prefix(close + 2);
        reason_.assign(what.begin(), what.end());
        return false;
    }

    const std::string& reason() const { return reason_; }
    // Where reading stopped: the value being read.
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            // An outer array already holds the open child as its last element.
            std::size_t open = i + 1 < frames_.size() ? 1 : 0;
            p += '/';
            p += f.container->is_array() ? std::to_string(f.container->size() - open)
                                         : PointerStep(f.key);
        }
        return p;
    }

  private:
    static constexpr std::size_t npos = std::string::npos;
    struct Frame {
        Json* container;
        std::string key;  // of the member being read, in an object
    };

    Json* Slot() {
        if (frames_.empty()) return &root_;
        Frame& top = frames_.back();
        if (top.container->is_array()) {
            top.container->push_back(nullptr);
            return &top.container->back();
        }
        return &(*top.container)[top.key];
    }

    template <class V>
    bool Put(V&& v) {
        *Slot() = Json(std::forward<V>(v));
        return true;
    }

    bool Open(Json empty) {
        if (frames_.size() >= static_cast<std::size_t>(kMaxDataDepth)) {
            reason_ = "nested deeper than " + std::to_string(kMaxDataDepth) + " levels";
            return false;
        }
        Json* slot = Slot();
        *slot = std::move(empty);
        // The slot is the last element (or a map node) of its parent, which does not change
        // until this container is closed, so the pointer stays valid.
        frames_.push_back({slot, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Frame> frames_;
    std::string reason_;
};

}  // namespace

std::string PointerStep(std::string_view step) {
    std::string out;
    for (char c : step) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

Json ParseDataJson(std::string_view text, const std::string& file) {
    Json root;
    LocatingBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        throw DataError(std::string("malformed JSON: ") + e.what(), builder.Pointer(), file);
    }
    if (!ok) {
        throw DataError(builder.reason().starts_with("nested")
                            ? builder.reason()
                            : "malformed JSON: " + builder.reason(),
                        builder.Pointer(), file);
    }
    return root;
}

}  // namespace dustrun
