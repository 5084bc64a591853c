#pragma once
// A throwaway engine for tests: its own assets and save folders under a fresh temp directory.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"

namespace dustrun::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dustrun-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// An engine over a temporary assets folder (or a given one) and a temporary save folder.
struct TestEngine {
    TempDir dir;
    std::unique_ptr<Engine> engine;

    explicit TestEngine(std::filesystem::path assets = {}) {
        EngineConfig config;
        config.assets = assets.empty() ? dir.path() / "assets" : assets;
        config.saveFolder = dir.path() / "saves";
        config.seed = 7;
        engine = std::make_unique<Engine>(config);
    }
    void WriteAsset(const std::string& relative, const std::string& text) { dir.Write("assets/" + relative, text); }

    // A live, empty scene built in code.
    std::unique_ptr<Scene> EmptyScene(int index = 1) {
        auto s = std::make_unique<Scene>(*engine, "test", index);
        s->Activate();
        return s;
    }
    std::unique_ptr<Scene> LoadScene(const std::string& file, int index = 1) {
        auto s = SceneLoader::LoadFile(*engine, file, index);
        s->Activate();
        return s;
    }
    // Runs frames of `dt` real seconds on a scene.
    static void Run(Scene& s, int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) s.RunFrame(dt);
    }
};

}  // namespace dustrun::test
