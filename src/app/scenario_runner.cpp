#include "app/scenario_runner.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/object_path.h"
#include "app/scenario_steps.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"

namespace dustrun {
namespace {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-scenario-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

bool ReadFile(const std::filesystem::path& p, std::string& text) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int RunScenario(const ScenarioOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadFile(options.file, text)) {
        err << "cannot read scenario " << options.file.string() << "\n";
        return 2;
    }
    Json script;
    try {
        script = Json::parse(text);
    } catch (const Json::parse_error& e) {
        err << options.file.string() << ": malformed JSON: " << e.what() << "\n";
        return 2;
    }
    std::string problem = CheckScenarioShape(script);
    if (!problem.empty()) {
        err << options.file.string() << ": " << problem << "\n";
        return 2;
    }

    TempFolder temp;
    std::filesystem::path saves = options.saveFolder ? *options.saveFolder : temp.path();
    if (saves.empty()) {
        err << "cannot create a temporary save folder\n";
        return 2;
    }
    // Save files the scenario starts from, written byte for byte.
    if (script.contains("files")) {
        std::filesystem::create_directories(saves);
        for (auto& [key, content] : script["files"].items()) {
            if (auto why = SaveStore::KeyError(key)) {
                err << options.file.string() << ": /files/" << key << ": " << *why << "\n";
                return 2;
            }
            std::ofstream f(saves / key, std::ios::binary | std::ios::trunc);
            f << content.get<std::string>();
        }
    }

    EngineConfig config;
    config.assets = options.assets;
    config.saveFolder = saves;
    config.seed = options.seed ? *options.seed : script.value("seed", std::uint64_t{1});
    config.headless = true;
    Engine engine(config);
    if (script.contains("clock"))
        engine.localClock().Set(*DateTime::ParseIso(script["clock"].get<std::string>()));

    DebugLog::Clear();
    ScenarioContext ctx{engine, script.value("car", std::string("TestCar")), {}};
    int steps = 0;
    std::string failure;
    try {
        engine.scenes().LoadNow(script.value("scene", 0));
        const Json& list = script["steps"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            failure = RunStep(ctx, list[i]);
            if (!failure.empty()) {
                steps = static_cast<int>(i) + 1;
                break;
            }
            steps = static_cast<int>(i) + 1;
        }
    } catch (const DataError& e) {
        for (auto& line : DebugLog::Lines()) out << line << "\n";
        err << e.Describe() << "\n";
        return 2;
    }
    for (auto& line : DebugLog::Lines()) out << line << "\n";
    if (!failure.empty()) {
        out << "scenario failed at step " << steps << ": " << failure << "\n";
        return 1;
    }
    out << "scenario passed: " << steps << " steps\n";
    return 0;
}

}  // namespace dustrun
