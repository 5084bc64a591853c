/*
 * Plays one level from command-line options, in a window or as frames run back to back, and
 * reports events through a RaceWatch. Mode and car reach the level through the save store, so
 * HandOver must commit them before the scene is loaded. One tick later the settings, the watch and
 * an optional driver are put in place, and the watch is then polled once a frame. The exit code is
 * 0 for a good run, 1 for a race that did not end or a car that stood still, 2 for a failed setup
 * and 3 for a failed save or recording.
 */
#include "app/race_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "ai/car_ai_control.h"
#include "ai/waypoint_circuit.h"
#include "app/autopilot.h"
#include "app/keyboard_driver.h"
#include "app/object_path.h"
#include "app/race_watch.h"
#include "app/route_join.h"
#include "desktop/desktop_runner.h"
#include "level/levelmanagerscript.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/clip_library.h"
#include "platform/core/beside.h"
#include "platform/core/data_error.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/ui/text.h"
#include "profile/build_index.h"
#include "profile/car_record.h"
#include "profile/prizes.h"
#include "profile/save_keys.h"
#include "replay/replay_recorder.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr int kSaveFailed = 3;  // exit code: the profile could not be written

// Owns a temporary folder for the length of a run. RunRace declares it before the engine, so it is
// destroyed after the engine and the folder is not removed while the save store still uses it.
class TempProfile {
  public:
    TempProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-race-XXXXXX").string();
        // mkdtemp fills in the X characters inside pattern itself, which is why the string is not
        // const. On failure path_ stays empty, which RunRace checks for before it makes the
        // engine.
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempProfile() {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// What the menu's first start writes, for a profile that has none yet.
void SetNewProfile(SaveTransaction& set) {
    for (const FirstRunValue& v : kFirstRunValues) {
        // The car list is built from the catalogue, so the table's own value for this key is
        // skipped.
        if (v.key == savekey::kCarsData) {
            SetCars(set, MakeFreshCars(kCatalogueCars));
            continue;
        }
        // A variant holds one type at a time, so at most one of these four tests succeeds for a
        // value.
        if (std::holds_alternative<int>(v.value)) set.SetInt(v.key, std::get<int>(v.value));
        if (std::holds_alternative<float>(v.value)) set.SetFloat(v.key, std::get<float>(v.value));
        if (std::holds_alternative<bool>(v.value)) set.SetBool(v.key, std::get<bool>(v.value));
        if (std::holds_alternative<std::string_view>(v.value))
            set.SetString(v.key, std::get<std::string_view>(v.value));
    }
}

// The keys the menu hands to a level (mode, car, scene, offered prize), with a new profile
// where there is none, all saved together.
bool HandOver(SaveStore& save, const RaceOptions& o) {
    SaveTransaction set(save);
    const bool fresh = !save.Exists(savekey::kMoney);
    // The defaults go in first, so that the car, wins and mode given as options are set after
    // them.
    if (fresh) SetNewProfile(set);
    if (o.car) set.SetInt(savekey::kCurrentCar, *o.car);
    if (o.wins) set.SetInt(savekey::kRaceWins, *o.wins);
    set.SetString(savekey::kMode, o.mode);
    set.SetInt(savekey::kCurrentLevel,
               o.mode == "drift" ? buildindex::kDriftMap : buildindex::kOpenMap);
    // The transaction is not committed yet, so a fresh profile's wins cannot be read back from the
    // store and count as 0. Wins given as an option come before both.
    const int wins = o.wins ? *o.wins : fresh ? 0 : save.LoadInt(savekey::kRaceWins);
    // Only race and lap have a prize worked out here; for the other modes the key is left as it
    // was.
    if (o.mode == "race" || o.mode == "lap")
        set.SetInt(savekey::kWinAmount, OfferedPrize(o.mode, wins));
    return set.Commit();
}

// "the disk is full (save key "mode" not written: writing failed: No space left on device)"
std::string SaveFailureText(const SaveStore& save) {
    const SaveFailure failure = save.LastFailure().value_or(SaveFailure{});
    return SaveFailureReason(failure) + " (save key \"" + failure.key + "\" " + failure.detail +
           ")";
}

// The modes that reach an end panel. Drift and freeroam do not, so they run for roamSeconds, get a
// summary instead, and do not fail for not having ended.
bool Ends(const std::string& mode) { return mode == "race" || mode == "lap" || mode == "rally"; }

// The end panel's two buttons, as a player would press them: the double button (the video
// plays to its end) and then exit.
void AfterTheRace(Engine& engine, Scene& level, RaceWatch& watch, const RaceOptions& o) {
    SaveStore& save = engine.save();
    auto* manager = level.FindFirst<levelmanagerscript>();
    if (!manager) return;
    constexpr int kPatience = 60 * 60;  // frames: a minute of real time for an ad to play
    if (o.doublePrize) {
        const float before = save.LoadFloat(savekey::kMoney);
        // The reward shows up as a change in saved money, so the loop ticks until the amount
        // differs from before. If it does not change within the 3600 frames, the report says 0 was
        // paid.
        manager->showvideoad();
        for (int f = 0; f < kPatience && save.LoadFloat(savekey::kMoney) == before; ++f) {
            engine.Tick(FrameClock::kFrameSeconds);
            // Every 30 frames, starting with the first, it tries to close the ad. The overlay may
            // be absent between ads, so it is tested before canClose is read.
            if (f % 30 == 0 && engine.ads().house().overlay() &&
                engine.ads().house().overlay()->canClose)
                engine.ads().house().PressClose();
        }
        const float after = save.LoadFloat(savekey::kMoney);
        watch.Report("doubled", {{"paid", static_cast<double>(after - before)},
                                 {"prize", manager->winamount ? manager->winamount->text : ""}});
    }
    if (o.exitToMenu) {
        // Comes before the exit because RunRace still asks the watch for its course summary once
        // the level has been left.
        watch.Freeze();
        manager->exittomenue();
        // The scene change happens during ticks, so this keeps ticking until another scene is
        // current or patience runs out.
        for (int f = 0; f < kPatience && engine.scenes().current() == &level; ++f)
            engine.Tick(FrameClock::kFrameSeconds);
        Json f = Json::object();
        f["scene"] = engine.scenes().activeIndex();
        watch.Report("left", f);
    }
}

}  // namespace

int RunRace(const RaceOptions& o, std::ostream& out, std::ostream& err) {
    static const char* kModes[] = {"race", "lap", "rally", "drift", "freeroam"};
    bool known = false;
    for (const char* m : kModes) known = known || o.mode == m;
    if (!known) {
        err << "dustrun race: --mode must be race, lap, rally, drift or freeroam\n";
        return 2;
    }
    TempProfile temp;
    EngineConfig config;
    config.assets = o.assets;
    config.saveFolder = o.saveFolder ? *o.saveFolder : temp.path();
    config.seed = o.seed;
    config.headless = !o.window;
    // Empty when mkdtemp failed and no save folder was given.
    if (config.saveFolder.empty()) {
        err << "dustrun race: cannot create a temporary profile\n";
        return 2;
    }
    // In the window every clip is made beside the level's loading, as the game makes them.
    Beside clipMaker;
    if (o.window && kHasThreads) clipMaker = Beside([] { ClipLibrary::SynthesizeAll(); });
    Engine engine(config);
    SaveStore& save = engine.save();
    if (!HandOver(save, o)) {
        err << "dustrun race: cannot write the profile in " << config.saveFolder.string() << ": "
            << SaveFailureText(save) << "\n";
        return kSaveFailed;
    }
    // Counted after HandOver, so only saves that fail during the run itself are noticed at the
    // end.
    const std::uint64_t failuresBefore = save.FailureCount();
    const float moneyBefore = save.LoadFloat(savekey::kMoney);
    // Read back from the store, so the scene loaded is the one HandOver wrote: the drift map for
    // drift, the open map for every other mode.
    const int scene = save.LoadInt(savekey::kCurrentLevel);
    ReplayRecorderOptions recording;
    recording.recordFile = o.record;
    std::optional<ReplayRecorder> recorder;
    // Made before the scene is loaded, so that it exists from the level's first frame.
    if (o.recording) recorder.emplace(engine, recording);

    try {
        engine.scenes().LoadNow(scene);
        engine.Tick(FrameClock::kFrameSeconds);  // the spawner makes the car, the level starts
    } catch (const DataError& e) {
        err << "dustrun: " << e.Describe() << "\n";
        return 2;
    }
    Scene& level = *engine.scenes().current();
    // Settings can only be applied now, because the car they may name is made by the tick above.
    // They come before the watch and the driver, which therefore start from the changed level.
    for (const std::string& set : o.sets) {
        bool malformed = false;
        if (auto e = WriteSetting(level, set, malformed)) {
            if (malformed)
                err << "dustrun race: --set wants Path:Component.field=JSON, found " << set << "\n";
            else
                err << "dustrun race: --set " << set << ": " << e.message << "\n";
            // Every early return from here until driving starts discards the recording, so a run
            // that was never driven leaves none.
            if (recorder) recorder->Discard();
            return 2;
        }
        // Noted only once the write has succeeded, so the recording lists just the settings that
        // took effect.
        if (recorder) recorder->NoteSet(set);
    }
    RaceWatch watch(level, o.mode, out, o.json);
    watch.Report("start", {{"mode", o.mode},
                           {"car", save.LoadInt(savekey::kCurrentCar)},
                           {"wins", save.LoadInt(savekey::kRaceWins)},
                           {"money", static_cast<double>(moneyBefore)}});
    // The autopilot wins when both drivers are asked for.
    if (o.autopilot) {
        CarAIControl* ai = AttachModeAutopilot(level, o.mode);
        if (!ai) {
            err << "dustrun race: no car or no route for the autopilot in mode " << o.mode << "\n";
            if (recorder) recorder->Discard();
            return 2;
        }
        if (recorder) recorder->NoteDriver("autopilot");
        auto* join = ai->object().Find<RouteJoin>();
        // Without a RouteJoin the watch gets no route and a distance of 0.
        watch.ExpectDriving(join ? join->route.get() : nullptr, join ? join->joinDistance : 0.0f);
    } else if (o.keys) {
        KeyboardDriver* keys = AttachKeyboardDriver(level, o.mode);
        if (!keys) {
            err << "dustrun race: no car or no route for the keyboard driver in mode " << o.mode
                << "\n";
            if (recorder) recorder->Discard();
            return 2;
        }
        if (recorder) recorder->NoteDriver("keys");
        // Laps are counted from a stretch on: a car that comes to the road across the grass
        // (free roam) runs wide of where it aimed while it turns onto it.
        watch.ExpectDriving(keys->route, keys->startDistance + 100.0f);
    }

    // In game seconds, not wall time. Headless runs stop at this limit; a window does so only with
    // windowLimit.
    const double limit = Ends(o.mode) ? o.maxSeconds : o.roamSeconds;
    double simulated = 0.0;
    double slowest = 0.0;  // s, the longest frame of the simulation
    const auto wallStart = std::chrono::steady_clock::now();
    DesktopStats measured;
    measured.partTiming = o.parts && o.window;
    if (o.window) {
        // At real speed until the window closes, so the end panel can be used; leaving for the
        // menu ends the watch.
        DesktopOptions desktop;
        desktop.screenshotPath = o.screenshot;
        desktop.frames = o.frames;
        desktop.quality = o.quality;
        if (o.stats) desktop.stats = &measured;
        bool left = false;
        double nextShot = 0.0;
        if (!o.shots.empty()) {
            std::error_code made;
            std::filesystem::create_directories(o.shots, made);
            desktop.shotAfterDraw = [&]() -> std::string {
                const double now = level.time().time;
                if (engine.scenes().current() != &level || now < nextShot) return "";
                // nextShot starts at 0, so the first shot is taken at once. Later ones are spaced
                // from the time of the last shot, so a late frame shifts those that follow.
                nextShot = now + o.shotEvery;
                char name[48];
                // Padding to six characters keeps files in time order when sorted by name: 12.3 s
                // in race mode gives "race_0012.3.png".
                std::snprintf(name, sizeof name, "%s_%06.1f.png", o.mode.c_str(), now);
                const std::filesystem::path file = o.shots / name;
                Json f = {{"file", file.string()}};
                if (auto* spawner = level.FindFirst<spawnscript>();
                    spawner && spawner->spawnedcar) {
                    const Vec3 at = spawner->spawnedcar->transform().position();
                    f["x"] = std::round(static_cast<double>(at.x) * 10.0) / 10.0;
                    f["z"] = std::round(static_cast<double>(at.z) * 10.0) / 10.0;
                }
                watch.Report("shot", f);
                return file.string();
            };
        }
        desktop.afterFrame = [&] {
            // Once set, left stays set, and the return below it keeps Poll and the level's clock
            // from being used after the level has gone. The window itself goes on, and simulated
            // keeps its last value.
            left = left || engine.scenes().current() != &level;
            if (left) return true;
            watch.Poll();
            simulated = level.time().time;
            // False asks the runner to stop, true to go on.
            return !(o.windowLimit && simulated >= limit);
        };
        if (int rc = RunDesktop(engine, desktop); rc != 0) return rc;
    } else {
        // Frames back to back; a race stops on the frame its end panel shows.
        for (;;) {
            // Polling comes before the tick, so the end is seen before another frame is simulated,
            // and the time spent polling is not counted in took.
            watch.Poll();
            simulated = level.time().time;
            if (watch.ended() || simulated >= limit) break;
            const auto t0 = std::chrono::steady_clock::now();
            engine.Tick(FrameClock::kFrameSeconds);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, took);
            if (o.stats) measured.frames.Add(took);
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The run is what was driven: what follows on the end panel is not part of it.
    if (!o.window && recorder) recorder->Stop();
    // Must follow the recorder's Stop, because the ticks made here would otherwise be recorded. In
    // a window the player presses these buttons.
    if (!o.window && watch.ended()) AfterTheRace(engine, level, watch, o);

    if (!Ends(o.mode)) watch.Summary();
    watch.CourseSummary();
    // Read after the end panel's buttons, so a doubled prize is part of "won".
    const float moneyAfter = save.LoadFloat(savekey::kMoney);
    watch.Report("money", {{"before", static_cast<double>(moneyBefore)},
                           {"after", static_cast<double>(moneyAfter)},
                           {"won", static_cast<double>(moneyAfter - moneyBefore)}});
    char ratio[32];
    // Simulated time over wall time: 1200 s driven in 2 s gives 600. The test avoids dividing by
    // zero.
    std::snprintf(ratio, sizeof ratio, "%.0f", wall > 0 ? simulated / wall : 0.0);
    watch.Report("time", {{"simulated_s", std::round(simulated * 100) / 100},
                          {"wall_s", std::round(wall * 1000) / 1000},
                          {"ratio", wall > 0 ? std::round(simulated / wall) : 0.0},
                          {"slowest_frame_ms", std::round(slowest * 1e5) / 100}});
    if (!o.json) out << "ratio " << ratio << "x real time\n";
    if (o.stats) {
        const FrameTimeSummary s = measured.frames.Summarise();
        // Seconds to milliseconds with two decimals: 0.0123456 s is 1234.56 hundredths of a
        // millisecond, rounded to 1235 and shown as 12.35.
        auto ms = [](double seconds) { return std::round(seconds * 1e5) / 100; };
        Json fields = {{"count", s.frames},
                       {"median_ms", ms(s.median)},
                       {"p99_ms", ms(s.p99)},
                       {"max_ms", ms(s.max)},
                       {"spikes", s.spikes}};
        if (o.window) {
            fields["first_frame_s"] = std::round(measured.firstFrame * 1000) / 1000;
            fields["warm_up_s"] = std::round(measured.warmUp * 1000) / 1000;
        }
        if (measured.partTiming) {
            Json split = Json::object();
            // Parts are totals over the run, so dividing by the frame count gives the average per
            // frame: 3 s over 600 frames is 5 ms. At least 1 is used, so a run without frames does
            // not divide by zero.
            const double n = std::max(s.frames, 1);
            for (const auto& [name, seconds] : measured.parts)
                if (!name.empty()) split[name] = std::round(seconds * 1e5 / n) / 100;
            fields["parts_ms"] = split;
        }
        std::vector<SlowFrame> slow;
        if (measured.log) {
            const FrameLog& log = *measured.log;
            // Slow means over twice the median. The index of the "load" part is passed so that
            // each slow frame can be marked as loading or play.
            slow = log.Slower(2.0 * s.median, log.PartIndex("load"));
            const auto loading = std::count_if(slow.begin(), slow.end(),
                                               [](const SlowFrame& f) { return f.loading; });
            fields["spikes_loading"] = loading;
            // Whatever is not loading counts as play: 5 slow frames with 2 loading leave 3.
            fields["spikes_play"] = static_cast<long>(slow.size()) - loading;
        }
        watch.Report("frames", fields);
        // Each frame over twice the median, with where its time went.
        for (const SlowFrame& f : slow) {
            Json split = Json::object();
            // The log can be used unchecked here, since slow stays empty without one and the loop
            // does not run.
            const auto& names = measured.log->partNames();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (f.entry.parts[i] >= 0.0001f) split[names[i]] = ms(f.entry.parts[i]);
            watch.Report("slow_frame", {{"frame", f.index},
                                        {"at_s", std::round(f.entry.at * 1000) / 1000},
                                        {"scene_s", std::round(f.entry.sceneTime * 1000) / 1000},
                                        {"ms", ms(f.entry.seconds)},
                                        {"phase", f.loading ? "loading" : "play"},
                                        {"steps", f.entry.steps},
                                        {"first_uses", f.entry.firstUses},
                                        {"parts_ms", split}});
        }
    }
    // Ends the recording of a windowed run; a headless one was already stopped before the end
    // panel. It must come before lastError is read, so that errors from finishing the recording
    // are seen.
    if (recorder) recorder->Stop();
    if (o.record && recorder && !recorder->lastError().empty()) {
        err << "dustrun race: --record: " << recorder->lastError() << "\n";
        return kSaveFailed;
    }
    // Compares with the count taken before the level was loaded, so one failed save gives exit
    // code 3 even if the race itself went well.
    if (save.FailureCount() != failuresBefore) {
        err << "dustrun race: the game could not save the profile: " << SaveFailureText(save)
            << "\n";
        return kSaveFailed;
    }
    // A window closed (or a screenshot taken) before the end is the person's choice.
    if (Ends(o.mode) && !watch.ended() && !o.window) {
        err << "dustrun race: the race did not end within " << limit << " s\n";
        return 1;
    }
    // Applies to windowed runs too, and is checked last, so a failed save or an unfinished race is
    // reported in its place.
    if (watch.stoodStill()) {
        err << "dustrun race: the car stood still for more than " << RaceWatch::kStandStillSeconds
            << " s of game time while it should have been moving\n";
        return 1;
    }
    return 0;
}

}  // namespace dustrun
