/*
 * Parses the arguments, picks one mode and turns its outcome into the exit code. The save words
 * leave through a hand-written parser before the option library sees them; other arguments are
 * parsed into locals, which are then copied into the options of the clips, replay, scenario or
 * race command. With no subcommand the game itself is played here: an engine, a recorder and a
 * start scene are set up, then frames run in the window or headless. Usage and folder checks come
 * first, so a bad option or folder ends with 2 before an engine exists.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/asset_folder.h"
#include "app/browser_hooks.h"
#include "app/clips_command.h"
#include "app/option_checks.h"
#include "app/race_command.h"
#include "app/replay_command.h"
#include "app/replay_window.h"
#include "app/save_command.h"
#include "app/scenario_runner.h"
#include "desktop/desktop_runner.h"
#include "game/register_types.h"
#include "platform/audio/clip_library.h"
#include "platform/core/beside.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "profile/build_index.h"
#include "profile/car_record.h"
#include "profile/save_keys.h"
#include "replay/replay_recorder.h"

namespace dustrun {
namespace {

// Written by the signal handlers and read between frames. A handler may do little more than set a
// flag of this type; the loop then ends after the frame in progress and the program leaves by its
// normal way out.
volatile std::sig_atomic_t gStop = 0;

constexpr double kDaySeconds = 24 * 60 * 60;  // the longest run a race or a roam may ask for

// Headless play without a script: frames at 60 per second of real time until stopped, or
// exactly `frames` frames.
int RunHeadless(Engine& engine, int frames, DesktopStats* stats) {
    std::signal(SIGINT, [](int) { gStop = 1; });
    std::signal(SIGTERM, [](int) { gStop = 1; });
    // A count of 0 or less means no limit, so i is then not compared. The stop flag and the game's
    // own quit are looked at before a frame, so with either already set no frame runs.
    for (long i = 0; !gStop && !engine.quitAsked() && (frames <= 0 || i < frames); ++i) {
        double start = SecondsSinceStart();
        // The engine is told the same frame length however long the last frame took, so the time
        // it is given depends on the number of frames and not on the speed of the machine.
        engine.Tick(FrameClock::kFrameSeconds);
        if (!stats) continue;
        // This is the cost of the Tick alone. The first frame's moment below counts from the start
        // of the program instead, so it includes the loading before this loop.
        stats->frames.Add(SecondsSinceStart() - start);
        if (i == 0) stats->firstFrame = SecondsSinceStart();
    }
    return 0;
}

// Prints the summary line, then the part times if they were taken, then the slow frames if there
// is a log. Called after a run that ended with 0.
void PrintStats(const DesktopStats& stats) {
    char first[96];
    std::snprintf(first, sizeof first, "; first frame %.3f s after start (%.3f s warming up)",
                  stats.firstFrame, stats.warmUp);
    std::cout << "stats: " << DescribeFrameTimes(stats.frames.Summarise()) << first << "\n";
    if (stats.partTiming) std::cout << "parts: " << DescribeFrameParts(stats) << "\n";
    if (!stats.log) return;
    const FrameLog& log = *stats.log;
    // The limit is twice the run's own median, so it follows the machine: a median of 16 ms gives
    // a limit of 32 ms, one of 5 ms a limit of 10 ms.
    for (const SlowFrame& f :
         log.Slower(2.0 * stats.frames.Summarise().median, log.PartIndex("load")))
        std::cout << "slow " << log.Describe(f) << "\n";
}

}  // namespace

// `dustrun [--save-dir DIR] save WORDS... [--save-dir DIR]`: the save words are the save
// command's own, so they are taken apart here rather than by the option parser.
int RunSaveWords(int argc, char** argv, int saveAt) {
    // Stands when no --save-dir is given; when it is given more than once, the last one wins.
    std::filesystem::path folder = SaveStore::DefaultFolder();
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Accepted on both sides of the word save. In `--save-dir d save get coins --type int` the
        // folder is d and the words are get, coins, --type and int.
        if (a == "--save-dir") {
            if (i + 1 >= argc) {
                std::cerr << "dustrun: --save-dir needs a folder\n";
                return 2;
            }
            folder = argv[++i];
        } else if (a == "--log") {
            DebugLog::SetEcho(true);
        } else if (i > saveAt) {
            // Words after save are passed on unread, dashes included, so --type or a negative
            // number reaches the save command. The word save itself has i equal to saveAt and
            // matches neither this branch nor the next.
            words.push_back(a);
        } else if (i < saveAt) {
            std::cerr << "dustrun: unexpected " << a << " before save\n";
            return 2;
        }
    }
    if (auto why = SaveFolderError(folder)) {
        std::cerr << "dustrun: --save-dir: " << *why << "\n";
        return 2;
    }
    SaveStore store(folder);
    return RunSaveCommand(store, words, std::cout, std::cerr);
}

int RunCommandLine(int argc, char** argv) {
    // Done before a mode is chosen, so that whichever one runs finds the types registered.
    RegisterAllTypes();
    // Looks for save as the first word that is not an option. The value of --save-dir is skipped,
    // so in `--save-dir save race` the folder is called save and the command is race. Another bare
    // word ends the search and leaves the arguments to the parser below.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "save") return RunSaveWords(argc, argv, i);
        if (a == "--save-dir")
            ++i;
        else if (a.rfind("--", 0) != 0)
            break;
    }
    // The options below are bound by reference to the locals, which keep their defaults when an
    // option is absent and are filled in during parse.
    CLI::App app{"Dustrun, an off-road driving game"};
    app.set_version_flag("--version", std::string("dustrun ") + DUSTRUN_VERSION + "\n");

    // headless is shared by the program and by the scenario, race and replay subcommands, so the
    // flag works on either side of the subcommand's name.
    bool headless = false, log = false;
    std::uint64_t seed = 1;
    // Tells a seed of 1 that was asked for from the default 1: a scenario is handed the seed only
    // in the first case.
    bool seedGiven = false;
    std::string saveDir, assets, screenshot;
    // 0 frames means run until quit, and quality -1 means that no level was asked for, since 0 is
    // a real level.
    int frames = 0, quality = -1;
    bool stats = false, parts = false;
    int sceneIndex = buildindex::kMenu;
    app.add_flag("--headless", headless, "run without a window, audio device or GPU");
    app.add_option("--seed", seed, "seed of the game's random numbers")
        ->check(UnsignedNumber(UINT64_MAX))
        ->each([&](const std::string&) { seedGiven = true; });
    app.add_option("--save-dir", saveDir,
                   "folder of the save files (default $XDG_DATA_HOME/dustrun)");
    app.add_flag("--log", log, "print the debug log to stderr as it is written");
    app.add_option("--assets", assets,
                   "folder of scenes, templates and configuration (default: beside the binary)");
    app.add_option("--screenshot", screenshot,
                   "render --frames frames, write the window to this PNG, exit");
    app.add_option("--frames", frames, "number of frames to run (0: until quit)")
        ->check(WholeNumber(0, INT32_MAX));
    app.add_flag("--stats", stats,
                 "at exit, print the frame time's median, 99th percentile and maximum and when "
                 "the first frame was shown");
    app.add_flag("--parts", parts,
                 "with --stats in the window: finish and time each part of a frame (engine, "
                 "culling, each render pass, interface, swap); the frames get slower");
    app.add_option("--quality", quality,
                   "draw at this quality level (0 Low, 1 Medium, 2 High) whatever the settings say")
        ->check(WholeNumber(0, 2));
    std::string stepsFile;
    app.add_option("--steps", stepsFile,
                   "play a scenario file's steps (and clock) first, with ads answered by them, "
                   "then carry on (for screenshots of a screen deep in the menus)");
    app.add_option("--scene", sceneIndex,
                   "build index of the scene to start in (0 menu, 2 open map, 4 drift map)")
        ->check(WholeNumber(0, INT32_MAX));
    std::string recordFile;
    app.add_option("--record", recordFile,
                   "also write the run of each level played to this replay file (the latest "
                   "level's run stays)");
    app.footer(
        "Also: dustrun save list | get KEY --type T | set KEY T VALUE   (int, float, bool, string, "
        "datetime, cars)");

    auto* scenario =
        app.add_subcommand("scenario", "play a scripted session headless and check it");
    std::string scenarioFile;
    scenario->add_option("file", scenarioFile, "scenario JSON file")->required();
    scenario->add_flag("--headless", headless, "scenarios always run headless");
    // Options the subcommand does not know are tried on the program itself, so `scenario file.json
    // --seed 7` works like `--seed 7 scenario file.json`.
    scenario->fallthrough();

    auto* race = app.add_subcommand(
        "race", "play one level from the menu's hand-over keys and print its events and timing");
    RaceOptions raceOptions;
    bool raceJson = false, raceAutopilot = false;
    race->add_option("--mode", raceOptions.mode, "race, lap, rally, drift or freeroam")->required();
    race->add_option("--car", raceOptions.car, "the car (catalogue index) saved as currentcar")
        ->check(WholeNumber(0, kCatalogueCars - 1));
    // Any count: the race rules neither wrap nor overflow at the top of the range.
    race->add_option("--wins", raceOptions.wins, "race wins saved as racewins")
        ->check(WholeNumber(0, INT32_MAX));
    race->add_flag("--autopilot", raceAutopilot, "the AI driver drives the player's car");
    // The exclusion is looked up by name as it is declared, so --autopilot has to be added before
    // this flag.
    race->add_flag("--keys", raceOptions.keys,
                   "a keyboard player's driver presses the arrow keys and R")
        ->excludes("--autopilot");
    race->add_flag("--json", raceJson, "events as JSON lines");
    race->add_flag("--double", raceOptions.doublePrize,
                   "after the race, watch the video that doubles the prize");
    race->add_flag("--exit", raceOptions.exitToMenu, "then press exit and go back to the menu");
    race->add_option("--set", raceOptions.sets,
                     "Path:Component.field=JSON written when the level has started (repeatable)");
    race->add_flag("--headless", headless, "frames back to back, without a window");
    race->add_option("--record", raceOptions.record, "also write the run to this replay file");
    race->add_option("--shots", raceOptions.shots,
                     "in the window, a screenshot every few game-seconds into this folder");
    race->add_option("--shot-every", raceOptions.shotEvery,
                     "game-seconds between those screenshots (default 3)")
        ->check(Number(0.1, kDaySeconds));
    // The option object is kept as well as its value: its count later tells whether the user gave
    // a limit, which the value alone cannot tell when it equals the default.
    auto* maxSeconds =
        race->add_option("--max-seconds", raceOptions.maxSeconds,
                         "game-seconds before a race that has not ended gives up (default 600)")
            ->check(Number(0.0, kDaySeconds));
    auto* roamSeconds = race->add_option("--roam-seconds", raceOptions.roamSeconds,
                                         "game-seconds of free roam or drift (default 60)")
                            ->check(Number(0.0, kDaySeconds));
    race->fallthrough();

    auto* replayCmd = app.add_subcommand(
        "replay", "play a recorded run again by re-simulating it and check that it matches");
    ReplayOptions replayOptions;
    std::string replayFile;
    bool replayJson = false;
    replayCmd->add_option("file", replayFile, "replay file (.dsr)")->required();
    replayCmd->add_flag("--headless", headless,
                        "without a window: print the events and the verdict");
    replayCmd->add_flag("--json", replayJson, "events as JSON lines");
    double replayAt = 0.0;
    bool replayOrbit = false;
    replayCmd->add_option("--at", replayAt, "in the window: start at this many game-seconds")
        ->check(Number(0.0, kDaySeconds));
    replayCmd->add_flag("--orbit", replayOrbit, "in the window: start with the orbit camera");
    replayCmd->fallthrough();

    // Has no fallthrough, so the program's own options must stand before the word clips.
    auto* clipsCmd =
        app.add_subcommand("clips", "list the synthesised sound clips; --out writes them as WAV");
    std::string clipsOut;
    clipsCmd->add_option("--out", clipsOut, "folder for one WAV file per clip");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and the version end well; a bad option or value is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    }
    DebugLog::SetEcho(log);
    if (!saveDir.empty()) {
        if (auto why = SaveFolderError(saveDir)) {
            std::cerr << "dustrun: --save-dir: " << *why << "\n";
            return 2;
        }
    }

    // Runs before the asset folder is looked for, since listing and writing clips takes no assets;
    // a missing folder must not stop it.
    if (*clipsCmd) return RunClipsCommand(clipsOut, std::cout, std::cerr);

    const auto assetFolder = FindAssetFolder(assets, RunningBinaryFolder(), std::cerr);
    // The search was handed stderr for its message, so only the exit code is left to give.
    if (!assetFolder) return 2;
    assets = assetFolder->string();

    if (*replayCmd) {
        replayOptions.file = replayFile;
        replayOptions.assets = assets;
        replayOptions.json = replayJson;
        // --headless is tested first, so the display is not probed when no window is wanted.
        // Without a display the replay is checked headless rather than refused.
        if (!headless && DesktopDisplayAvailable()) {
            DesktopOptions options;
            options.screenshotPath = screenshot;
            options.frames = frames;
            options.quality = quality;
            return RunReplayWindow(replayFile, assets, options, replayAt, replayOrbit);
        }
        // The picture is taken from the window, so without one the run is refused instead of
        // ending with no file.
        if (!screenshot.empty()) {
            std::cerr << "dustrun: --screenshot needs a display (try xvfb-run)\n";
            return 2;
        }
        return RunReplayHeadless(replayOptions, std::cout, std::cerr);
    }

    if (*scenario) {
        ScenarioOptions options;
        options.file = scenarioFile;
        options.assets = assets;
        // Folder and seed are filled in only when given; otherwise the defaults of ScenarioOptions
        // stand.
        if (!saveDir.empty()) options.saveFolder = saveDir;
        if (seedGiven) options.seed = seed;
        return RunScenario(options, std::cout, std::cerr);
    }

    if (*race) {
        raceOptions.autopilot = raceAutopilot;
        raceOptions.json = raceJson;
        raceOptions.assets = assets;
        // Unlike a scenario, a race gets the seed in either case: 1 when none was given.
        raceOptions.seed = seed;
        raceOptions.screenshot = screenshot;
        raceOptions.frames = frames;
        raceOptions.stats = stats;
        raceOptions.parts = parts;
        raceOptions.quality = quality;
        if (!saveDir.empty()) raceOptions.saveFolder = saveDir;
        raceOptions.window = !headless && DesktopDisplayAvailable();
        if (!screenshot.empty() && !raceOptions.window) {
            std::cerr << "dustrun: --screenshot needs a display (try xvfb-run)\n";
            return 2;
        }
        // True when the user named a limit, even one equal to the default: `--max-seconds 600`
        // sets it, while leaving the option out does not, though both mean 600 seconds.
        raceOptions.windowLimit = maxSeconds->count() > 0 || roamSeconds->count() > 0;
        return RunRace(raceOptions, std::cout, std::cerr);
    }

    // Plain play falls back to headless with a note when there is no display; asking for a
    // screenshot turns that into an error.
    bool window = !headless && DesktopDisplayAvailable();
    if (!headless && !window) std::cerr << "dustrun: no display found; running headless\n";
    if (!screenshot.empty() && !window) {
        std::cerr << "dustrun: --screenshot needs a display (try xvfb-run)\n";
        return 2;
    }
    EngineConfig config;
    config.assets = assets;
    config.saveFolder =
        saveDir.empty() ? SaveStore::DefaultFolder() : std::filesystem::path(saveDir);
    config.seed = seed;
    config.headless = !window;
    // In the window every clip is made beside the first frames rather than before them (a clip
    // asked for sooner is made on the spot); headless, a clip nobody hears is never made.
    // Without threads (the browser) each clip is made when first asked for.
    Beside clipMaker;
    // clipMaker is declared outside this if so that it lives on while the engine is built and run.
    if (window && kHasThreads) clipMaker = Beside([] { ClipLibrary::SynthesizeAll(); });
#ifdef __EMSCRIPTEN__
    // The page keeps the engine: the browser runs its frames after this function has gone.
    Engine& engine = *new Engine(config);
    // The hooks keep this engine's address and read through it on later calls from the page, so it
    // is not deleted.
    ExposeToPage(engine);
#else
    Engine engine(config);
#endif
    // Without --record no file name is set, but the recorder is made all the same.
    ReplayRecorderOptions recording;
    if (!recordFile.empty()) recording.recordFile = recordFile;
#ifdef __EMSCRIPTEN__
    ReplayRecorder& recorder = *new ReplayRecorder(engine, recording);
#else
    // Declared after the engine it is built on, so it is destroyed first.
    ReplayRecorder recorder(engine, recording);
#endif
    try {
        // A level entered directly behaves as if the menu had opened it.
        if (sceneIndex != buildindex::kMenu)
            engine.save().SaveInt(savekey::kCurrentLevel, sceneIndex);
        // Comes before the steps file is played, as the steps carry on from the start scene.
        engine.scenes().LoadNow(sceneIndex);
        if (!stepsFile.empty()) {
            // An empty string means the steps went through; other text is the reason they failed
            // and ends the run before the window loop starts.
            std::string failure = RunScenarioSteps(engine, stepsFile);
            if (!failure.empty()) {
                std::cerr << "dustrun: " << stepsFile << ": " << failure << "\n";
                return 2;
            }
        }
        DesktopStats measured;
        // Parts are timed in the window only, and the result is printed only along with --stats.
        measured.partTiming = parts && window;
        int rc = 0;
        if (window) {
            DesktopOptions options;
            options.screenshotPath = screenshot;
            options.frames = frames;
            options.quality = quality;
            // True for an open-ended run only: `--frames 300` or a screenshot turns it off.
            options.rememberWindow = frames == 0 && screenshot.empty();
            if (stats) options.stats = &measured;
            // The end panel's "Replay" and the menu's replays: the run plays on an engine and
            // profile of its own; leaving it brings the game back at its menu.
            std::unique_ptr<WindowReplay> watching;
            options.openReplay = [&](const std::string& file, std::string& error) {
                // The game's recording is stopped before the file is opened, since the end panel
                // may ask for the very run being recorded.
                recorder.Stop();
                watching = WindowReplay::Open(file, assets, error);
                // The window gets a borrowed pointer, null if nothing was opened; watching keeps
                // the ownership until closeReplay or the next open.
                return static_cast<ReplaySession*>(watching.get());
            };
            options.closeReplay = [&] {
                // The replay's session is destroyed before the game is sent back to its menu.
                watching.reset();
                engine.scenes().Load(buildindex::kMenu);
            };
            rc = RunDesktop(engine, options);
        } else {
            // With no window options to carry the level, it is set on the engine directly; -1
            // leaves the engine's own level alone.
            if (quality >= 0) engine.graphics().quality.SetQualityLevel(quality);
            rc = RunHeadless(engine, frames, stats ? &measured : nullptr);
        }
        // A run that ended with an error prints no statistics.
        if (stats && rc == 0) PrintStats(measured);
        return rc;
    } catch (const DataError& e) {
        std::cerr << "dustrun: " << e.Describe() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // Not located, but an error and exit 2 rather than an abort.
        std::cerr << "dustrun: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace dustrun
