// The scene and template loader. The input is a scene file; NUL bytes split off template files
// that it may place as "@fuzz/t1.json", "@fuzz/t2.json", ... (the repo's own templates are there
// too). A loaded scene runs two frames so that what the data fed in is also started.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "game/register_types.h"
#include "platform/core/data_error.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (dustrun::RegisterAllTypes(), true);
    (void)registered;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    dustrun::EngineConfig config;
    config.assets = DUSTRUN_DEFAULT_ASSETS;
    config.saveFolder = FuzzFolder();
    dustrun::Engine engine(config);
    std::size_t start = 0;
    for (int part = 0; start <= input.size(); ++part) {
        std::size_t end = std::min(input.find('\0', start), input.size());
        std::string text(input.substr(start, end - start));
        engine.assets().AddText(
            part == 0 ? "fuzz/scene.json" : "fuzz/t" + std::to_string(part) + ".json",
            std::move(text));
        start = end + 1;
    }
    try {
        auto scene = dustrun::SceneLoader::LoadFile(engine, "fuzz/scene.json", 1);
        scene->Activate();
        for (int i = 0; i < 2; ++i) scene->RunFrame(1.0f / 60.0f);
    } catch (const dustrun::DataError&) {
        // A located error is the expected outcome for bad data.
    }
    return 0;
}
