#pragma once
// A throwaway engine for tests: its own assets and save folders under a fresh temp directory.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"

namespace dustrun::test {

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
    void WriteAsset(const std::string& relative, const std::string& text) {
        dir.Write("assets/" + relative, text);
    }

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
    static void Run(Scene& s, int frames, float dt = FrameClock::kFrameSeconds) {
        for (int i = 0; i < frames; ++i) s.RunFrame(dt);
    }
};

}  // namespace dustrun::test
