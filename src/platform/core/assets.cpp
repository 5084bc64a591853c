/*
 * Turns a relative path into parsed JSON and keeps the result, so a second request for the same
 * path costs only a lookup. On a miss the path is checked, then its text comes from the in-memory
 * texts or from disk and is parsed. Templates and the build list are both read through File(), so
 * they share its checks, its cache and its errors. A text that fails to parse is not kept, so the
 * next request tries again.
 */
#include "platform/core/assets.h"

#include <fstream>
#include <sstream>

#include "platform/core/data_json.h"

namespace dustrun {

AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

static std::string Normalize(std::string ref) {
    // Both spellings of a reference must give one key, or the same file would be cached twice.
    // Only one '@' is removed.
    if (!ref.empty() && ref[0] == '@') ref.erase(0, 1);
    return ref;
}

const Json& AssetStore::File(const std::string& relativePath) {
    std::string rel = Normalize(relativePath);
    // A hit skips the disk, so a file edited during the run keeps its first parsed value.
    if (auto it = files_.find(rel); it != files_.end()) return *it->second;
    std::filesystem::path rp(rel);
    // Joining an absolute path to the root with operator/ would discard the root, so it is refused
    // before the join.
    if (rel.empty() || rp.is_absolute())
        throw DataError("asset paths are relative to the assets folder", "", rel);
    // Compares whole path steps: "a..b.json" passes, while "cars/../x.json" is refused even though
    // it would stay inside.
    for (const auto& part : rp)
        if (part == "..") throw DataError("asset paths may not leave the assets folder", "", rel);
    std::string text;
    // A given text wins over a file on disk of the same name, and the disk is not touched.
    if (auto given = texts_.find(rel); given != texts_.end()) {
        text = given->second;
    } else {
        std::error_code ec;
        const auto path = root_ / rp;
        if (!std::filesystem::exists(path, ec))
            throw DataError("file not found under " + root_.string(), "", rel);
        // Symbolic links are followed only as far as the folder reaches, like "..": the file
        // read is the resolved one, so what was checked is what is opened.
        std::error_code fileError, rootError;
        const auto real = std::filesystem::canonical(path, fileError);
        const auto realRoot = std::filesystem::canonical(root_, rootError);
        if (fileError || rootError) throw DataError("cannot be resolved", "", rel);
        // With the root at /data/assets, /data/assets/cars/a.json gives "cars/a.json", but
        // /data/other.json gives "../other.json" and is refused by its first step.
        const auto inside = real.lexically_relative(realRoot);
        if (inside.empty() || *inside.begin() == "..")
            throw DataError("a symbolic link leads out of the assets folder, to " + real.string(),
                            "", rel);
        // A FIFO or a device would hang or never end the read.
        if (!std::filesystem::is_regular_file(real, ec))
            throw DataError("not a regular file", "", rel);
        // When the size cannot be read, file_size returns the largest uintmax_t, so that case is
        // refused here too.
        if (std::filesystem::file_size(real, ec) > kMaxFileBytes)
            throw DataError("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB", "", rel);
        std::ifstream in(real, std::ios::binary);
        if (!in) throw DataError("cannot be read", "", rel);
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    auto json = std::make_unique<Json>(ParseDataJson(text, rel));
    return *files_.emplace(rel, std::move(json)).first->second;
}

void AssetStore::AddText(const std::string& relativePath, std::string text) {
    std::string rel = Normalize(relativePath);
    // Both cached forms must go, or the old content would still be served. References handed out
    // earlier for this path end here and must be fetched again.
    files_.erase(rel);
    templates_.erase(rel);
    texts_[rel] = std::move(text);
}

const Template& AssetStore::GetTemplate(const std::string& reference) {
    std::string rel = Normalize(reference);
    if (auto it = templates_.find(rel); it != templates_.end()) return *it->second;
    const Json& file = File(rel);
    // The tests run in this order because reading a missing key from a const value is not allowed.
    if (!file.is_object() || !file.contains("root") || !file["root"].is_object())
        throw DataError("a template file holds {\"root\": {object}}", "", rel);
    auto t = std::make_unique<Template>();
    t->path = rel;
    t->root = file["root"];
    return *templates_.emplace(rel, std::move(t)).first->second;
}

std::map<int, std::string> AssetStore::BuildList() {
    const Json& build = File("build.json");
    std::map<int, std::string> list;
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_object())
        throw DataError("expected {\"scenes\": {\"index\": \"file\"}}", "", "build.json");
    for (auto& [key, value] : build["scenes"].items()) {
        int index = 0;
        try {
            // std::stoi throws both for a key that does not start with a number and for one beyond
            // int; either way the error points at the key.
            index = std::stoi(key);
        } catch (...) {
            throw DataError("scene index must be a number", "/scenes/" + key, "build.json");
        }
        if (!value.is_string())
            throw DataError("expected a scene file name", "/scenes/" + key, "build.json");
        list[index] = value.get<std::string>();
    }
    return list;
}

std::string AssetStore::SceneFile(int buildIndex) {
    auto list = BuildList();
    auto it = list.find(buildIndex);
    if (it == list.end())
        throw DataError("no scene with build index " + std::to_string(buildIndex), "/scenes",
                        "build.json");
    return it->second;
}

}  // namespace dustrun
