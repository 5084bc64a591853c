#pragma once
// A running engine on scenes written as JSON into a fresh assets folder, for tests that want the
// real loader (and so the registered type and field names) without files in the repository.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"

namespace dustrun::test {

class JsonScene {
  public:
    // Scene i of the build list is {"objects": scenes[i]}; scene 0 is loaded.
    explicit JsonScene(const std::vector<Json>& scenes) {
        const std::filesystem::path& folder_ = dir_.path();
        std::filesystem::create_directories(folder_ / "scenes");
        Json build = {{"scenes", Json::object()}};
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            // Appended rather than concatenated: GCC 12 at -O3 warns falsely on "x" + string.
            std::string name = std::to_string(i);
            name.insert(0, 1, 's');
            std::string file = std::string("scenes/").append(name).append(".json");
            build["scenes"][std::to_string(i)] = file;
            std::ofstream(folder_ / file) << Json{{"name", name}, {"objects", scenes[i]}}.dump();
        }
        std::ofstream(folder_ / "build.json") << build.dump();
        EngineConfig config;
        config.assets = folder_;
        config.saveFolder = folder_ / "save";
        engine_ = std::make_unique<Engine>(config);
        engine_->scenes().LoadNow(0);
    }
    explicit JsonScene(const Json& objects) : JsonScene(std::vector<Json>{objects}) {}
    ~JsonScene() {
        engine_.reset();  // before the folder goes
    }
    JsonScene(const JsonScene&) = delete;
    JsonScene& operator=(const JsonScene&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return *engine_->scenes().current(); }
    SceneObject& Find(const std::string& path) {
        SceneObject* o = scene().Find(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).Find<T>();
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }

  private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace dustrun::test
