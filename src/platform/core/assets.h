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
    // Parsed file below the root; DataError naming the file when missing or malformed.
    const Json& File(const std::string& relativePath);
    // "templates/cars/testcar.json" (with or without the leading '@').
    const Template& GetTemplate(const std::string& reference);
    // Scene file of a build index; DataError when the index is not in the build list.
    std::string SceneFile(int buildIndex);
    std::map<int, std::string> BuildList();

  private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::unique_ptr<Json>> files_;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates_;
};

}  // namespace dustrun
