/*
 * Runs a scenario from its file to an exit code. RunScenario puts the signal handlers in place and
 * turns an escaping exception into code 2, while RunScenarioFile parses and checks the script,
 * writes the start files, builds an engine on the save folder and hands the steps one by one to
 * RunStep. The files are on disk before the engine exists, and the clock is set before the scene
 * loads. The first step that returns text ends the run. RunScenarioSteps plays steps the same way
 * on an engine its caller owns.
 */
#include "app/scenario_runner.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/object_path.h"
#include "app/scenario_profile.h"
#include "app/scenario_steps.h"
#include "platform/ads/ad_services.h"
#include "platform/core/data_json.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "replay/replay_recorder.h"

namespace dustrun {
namespace {

// A fresh profile for one run, under one parent folder so that any left by a crash are easy to
// find: $TMPDIR/dustrun-scenarios/run-XXXXXX.
class TempFolder {
  public:
    TempFolder() {
        std::error_code ec;
        auto parent = std::filesystem::temp_directory_path(ec) / "dustrun-scenarios";
        std::filesystem::create_directories(parent, ec);
        std::string pattern = (parent / "run-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so it needs the writable string.
        // If it fails, path_ stays empty, which is how the caller learns of it.
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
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

static int RunScenarioFile(const ScenarioOptions& options, std::ostream& out, std::ostream& err);

int RunScenario(const ScenarioOptions& options, std::ostream& out, std::ostream& err) {
    // Every exit below goes through the temporary folder's destructor: the handlers turn
    // SIGINT and SIGTERM into a stop between frames, and nothing is let escape as an exception.
    ScenarioSignals signals;
    try {
        return RunScenarioFile(options, out, err);
    } catch (const std::exception& e) {
        // The exception skipped the printing at the end of RunScenarioFile, so the log collected
        // so far is written here, ahead of the reason.
        for (auto& line : DebugLog::Lines()) out << line << "\n";
        err << options.file.string() << ": scenario aborted: " << e.what() << "\n";
        return 2;
    }
}

static int RunScenarioFile(const ScenarioOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.file, ec) || !ReadFile(options.file, text)) {
        err << "cannot read scenario " << options.file.string() << "\n";
        return 2;
    }
    Json script;
    try {
        script = ParseDataJson(text, options.file.string());
    } catch (const DataError& e) {
        err << e.Describe() << "\n";
        return 2;
    }
    std::string problem = CheckScenarioShape(script);
    if (!problem.empty()) {
        err << options.file.string() << ": " << problem << "\n";
        return 2;
    }

    // The profile sits one level down, so that anything the game writes beside it (a backup of
    // a replaced profile) goes with the temporary folder too. A given folder is the only one
    // written to.
    std::optional<TempFolder> temp;
    // Declared before the engine and the recorder, so it is destroyed after them and the folder
    // outlives whatever they still do in it.
    if (!options.saveFolder) temp.emplace();
    // An empty temporary path is passed on as it is. Joined with "profile" it would become a
    // relative path in the working directory and slip past the empty check below.
    std::filesystem::path saves =
        options.saveFolder ? *options.saveFolder
                           : (temp->path().empty() ? temp->path() : temp->path() / "profile");
    if (saves.empty()) {
        err << "cannot create a temporary save folder\n";
        return 2;
    }
    // Save files the scenario starts from, written byte for byte.
    StartFiles start = GatherStartFiles(script, options.file);
    if (!start.error.empty()) {
        err << start.error << "\n";
        return 2;
    }
    if (!start.files.empty()) {
        std::filesystem::create_directories(saves, ec);
        if (ec) {
            err << options.file.string() << ": /files: cannot create the save folder "
                << saves.string() << ": " << ec.message() << "\n";
            return 2;
        }
        for (auto& [key, content] : start.files) {
            std::string where = options.file.string() + ": /files/" + PointerStep(key) + ": ";
            // Keys from a profile were checked when it was read, but the scenario's own keys have
            // only had their text checked, so this is where a bad one is caught, before it becomes
            // part of a path.
            if (auto why = SaveStore::KeyError(key)) {
                err << where << *why << "\n";
                return 2;
            }
            std::ofstream f(saves / key, std::ios::binary | std::ios::trunc);
            f << content;
            // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in
            // the stream state tested next.
            f.close();
            if (!f) {
                err << where << "cannot write " << (saves / key).string() << "\n";
                return 2;
            }
        }
    }

    EngineConfig config;
    config.assets = options.assets;
    config.saveFolder = saves;
    // The option wins over the script's "seed", and with neither the seed is 1, so runs without a
    // seed all start from the same one.
    config.seed = options.seed ? *options.seed : script.value("seed", std::uint64_t{1});
    config.headless = true;
    Engine engine(config);
    ReplayRecorder recorder(engine);  // a scenario's levels are kept in its profile as any are
    if (script.contains("clock"))
        engine.localClock().Set(*DateTime::ParseIso(script["clock"].get<std::string>()));

    // Drops the lines logged while the engine was being built, so that a "log" expectation and the
    // printed log start with the loading of the scene.
    DebugLog::Clear();
    ScenarioContext ctx{engine, script.value("car", std::string("TestCar")), {}};
    int steps = 0;
    std::string failure;
    try {
        // Ads answer only when the script says how.
        engine.ads().house().SetScripted(true);
        engine.scenes().LoadNow(script.value("scene", 0));
        const Json& list = script["steps"];
        // The signal is looked at between steps too, because steps that run no frames would not
        // notice it themselves.
        for (std::size_t i = 0; i < list.size() && !ScenarioInterrupted(); ++i) {
            failure = RunStep(ctx, list[i]);
            if (!failure.empty()) {
                // Steps are counted from 1 in messages: a failure at index 4 is reported as step
                // 5.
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
    // Tested before the failure, since a signal cuts waits short and a step may have failed for
    // that reason alone.
    if (int sig = ScenarioInterrupted()) {
        out << "scenario interrupted after step " << steps << " by signal " << sig << "\n";
        // Follows the shell's convention for a process ended by a signal: SIGINT (2) gives 130 and
        // SIGTERM (15) gives 143.
        return 128 + sig;
    }
    if (!failure.empty()) {
        out << "scenario failed at step " << steps << ": " << failure << "\n";
        return 1;
    }
    out << "scenario passed: " << steps << " steps\n";
    return 0;
}

std::string RunScenarioSteps(Engine& engine, const std::filesystem::path& file) {
    std::string text;
    if (!ReadFile(file, text)) return "cannot read the file";
    // With exceptions turned off, a parse error comes back as a discarded value, which lets this
    // function report it as plain text.
    Json script = Json::parse(text, nullptr, false);
    if (script.is_discarded()) return "malformed JSON";
    if (std::string problem = CheckScenarioShape(script); !problem.empty()) return problem;
    // The dereference relies on CheckScenarioShape having parsed the same text successfully just
    // above.
    if (script.contains("clock"))
        engine.localClock().Set(*DateTime::ParseIso(script["clock"].get<std::string>()));
    engine.ads().house().SetScripted(true);
    ScenarioContext ctx{engine, script.value("car", std::string("TestCar")), {}};
    const Json& list = script["steps"];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::string failure = RunStep(ctx, list[i]); !failure.empty())
            return "step " + std::to_string(i + 1) + ": " + failure;
    engine.ads().house().SetScripted(false);  // from here on ads answer as in play
    return "";
}

}  // namespace dustrun
