#pragma once
// Scenes, templates and configuration as JSON files under one assets folder, parsed once and
// kept for the run. The build list (build.json) maps scene indices to scene files.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/type_registry.h"

namespace dustrun {

class AssetStore {
  public:
    explicit AssetStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Parsed file below the root; DataError naming the file when missing or malformed, or when
    // its path, or a symbolic link on the way, leads out of the root.
    const Json& File(const std::string& relativePath);
    // A file given as text in place of the one on disk (tests and fuzzing build data in memory).
    void AddText(const std::string& relativePath, std::string text);
    // "templates/cars/testcar.json" (with or without the leading '@').
    const Template& GetTemplate(const std::string& reference);
    // Scene file of a build index; DataError when the index is not in the build list.
    std::string SceneFile(int buildIndex);
    std::map<int, std::string> BuildList();

    // Far above our largest scene (under 1 MiB); a bigger file is not ours.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::string> texts_;
    std::unordered_map<std::string, std::unique_ptr<Json>> files_;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates_;
};

}  // namespace dustrun
