/*
 * Follows a scene through the observer callbacks and turns each qualifying level into a kept run.
 * SceneLoading snapshots the start state into pending_, SceneStarted moves it into a new run and
 * hands that to the scene's ReplayCapture, FrameStarting passes on each frame's time, and Keep
 * writes the files. A non-null capture_ means a recording is under way; run_ outlives Keep, so the
 * last run can still be read.
 */
#include "replay/replay_recorder.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "replay/replay_capture.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

// The keys a level may read: the menu's hand-over keys, the car records and the settings.
constexpr std::string_view kLevelKeys[] = {
    savekey::kMode,
    savekey::kCurrentCar,
    savekey::kCurrentLevel,
    savekey::kCarsData,
    savekey::kRaceWins,
    savekey::kWinAmount,
    savekey::kConMode,
    savekey::kSteeringAssist,
    savekey::kSteeringSens,
    savekey::kMoney,
    savekey::kRallyTime,
    savekey::kBonus,
    savekey::kHideBuilding,
    savekey::kHideProps,
    savekey::kReflection,
    savekey::kTerRef,
    savekey::kFog,
    savekey::kTreeDis,
    savekey::kObDen,
    savekey::kFps,
    savekey::kDpi,
    savekey::kBgm,
    savekey::kCurrentCarLevel,
};

bool HasGhost(std::string_view mode) { return mode == "race" || mode == "lap" || mode == "rally"; }

}  // namespace

std::filesystem::path ReplayFolder(const std::filesystem::path& saveFolder) {
    return saveFolder / "replays";
}

std::filesystem::path LastRunPath(const std::filesystem::path& saveFolder, std::string_view mode) {
    return ReplayFolder(saveFolder) / ("last-" + std::string(mode) + ".dsr");
}

std::optional<std::filesystem::path> GhostPath(const std::filesystem::path& saveFolder,
                                               std::string_view mode) {
    if (!HasGhost(mode)) return std::nullopt;
    return ReplayFolder(saveFolder) / ("best-" + std::string(mode) + ".dsr");
}

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayRecorderOptions options)
    : engine_(engine), options_(std::move(options)) {
    engine_.scenes().SetObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
    Stop();
    // Another observer may have taken the place since; that one must stay attached.
    if (engine_.scenes().observer() == this) engine_.scenes().SetObserver(nullptr);
}

// Read here and not in SceneStarted, because a level that draws random numbers or writes keys
// while it loads would leave later values in the header.
void ReplayRecorder::SceneLoading(int buildIndex) {
    pending_ = ReplayHeader{};
    pending_.build = std::string(ReplayBuild());
    pending_.seed = engine_.seed();
    pending_.random = engine_.random().state();
    pending_.scene = buildIndex;
    const GameTime& t = engine_.time();
    pending_.realtimeAtStart = t.realtimeSinceStartup;
    pending_.frameCountAtStart = t.frameCount;
    pending_.fixedStepCountAtStart = t.fixedStepCount;
    pending_.userV = CarUserControl::v;
    pending_.userB = CarUserControl::b;
    pending_.userH = CarUserControl::h;
    SaveStore& save = engine_.save();
    for (std::string_view key : kLevelKeys) {
        // Absent keys are left out, so the header tells a missing key from one with empty text.
        if (!save.Exists(key)) continue;
        if (auto text = save.LoadRaw(key)) pending_.keys.emplace_back(std::string(key), *text);
    }
    pending_.mode = save.LoadString(savekey::kMode);
}

void ReplayRecorder::SceneStarted(Scene& scene) {
    // Only a level with the player's car records (not the menu, not the city viewer).
    if (!scene.FindFirst<spawnscript>()) return;
    run_ = std::make_unique<ReplayRun>();
    run_->header = std::move(pending_);
    // A moved-from header has unspecified strings and lists, so it is set back to a known state.
    pending_ = ReplayHeader{};
    capture_ = &scene.System<ReplayCapture>();
    capture_->Begin(*run_, true);
    scene_ = &scene;
}

void ReplayRecorder::FrameStarting(Scene& scene, float realDt) {
    if (!capture_ || &scene != scene_) return;
    // False means the capture has ended the run itself, so Keep is called directly, without the
    // Finish that Stop makes first.
    if (!capture_->BeforeFrame(realDt)) Keep();
}

void ReplayRecorder::SceneEnding(Scene& scene) {
    if (&scene == scene_) Stop();
}

void ReplayRecorder::NoteSet(const std::string& set) {
    if (capture_ && run_) run_->header.sets.push_back(set);
}

void ReplayRecorder::NoteDriver(const std::string& driver) {
    if (capture_ && run_) run_->header.driver = driver;
}

void ReplayRecorder::Stop() {
    // run_ is still held after Keep, so without this guard a second Stop, such as the destructor's
    // after SceneEnding, would write the same run again.
    if (!capture_) return;
    capture_->Finish();
    Keep();
}

void ReplayRecorder::Discard() {
    // Finish comes before run_ is freed, since the capture was given a reference to that run.
    if (capture_) capture_->Finish();
    capture_ = nullptr;
    scene_ = nullptr;
    run_.reset();
}

void ReplayRecorder::Keep() {
    // Cleared first, so recording() is already false when onKept runs and a Stop called from there
    // does nothing.
    capture_ = nullptr;
    scene_ = nullptr;
    if (!run_) return;
    lastError_.clear();
    // A failed write is logged and remembered but does not hold back the writes after it; if
    // several fail, lastError_ holds the latest.
    auto write = [&](const std::filesystem::path& file) {
        std::string error;
        if (WriteReplayFile(file, *run_, error)) return;
        DebugLog::Write("replay: " + error);
        lastError_ = error;
    };
    if (options_.recordFile) write(*options_.recordFile);
    const std::string& mode = run_->header.mode;
    if (options_.keepInProfile && !mode.empty()) {
        const std::filesystem::path folder = engine_.save().Folder();
        write(LastRunPath(folder, mode));
        if (auto ghost = GhostPath(folder, mode); ghost && run_->result.finished) {
            std::string why;
            std::error_code ec;
            // With an error code, a check that fails yields false instead of throwing, and the
            // ghost then counts as missing.
            const bool exists = std::filesystem::exists(*ghost, ec);
            auto best = exists ? ReadReplayFile(*ghost, why) : std::nullopt;
            if (exists && !best) DebugLog::Write("replay: the ghost is replaced: " + why);
            // Only a strictly shorter time replaces a finished ghost: against 62.5 s, a run of
            // 62.5 s leaves the file alone and 62.25 s overwrites it. An unreadable or unfinished
            // ghost gives way to any finished run.
            if (!best || !best->result.finished ||
                run_->result.finishTime < best->result.finishTime)
                write(*ghost);
        }
    }
    if (onKept) onKept(*run_);
}

}  // namespace dustrun
