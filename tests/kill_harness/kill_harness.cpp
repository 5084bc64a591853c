// Kills the game in the middle of each action that saves several keys, and checks that the next
// start finds the action whole or not begun: never paid and not owned, never a win without its
// prize. Each trial forks the prepared game and kills the child at the N-th rename, fsync,
// unlink or file write of the action (for every N; a write can also be cut in half), at a random
// moment, or fills the disk from the N-th write on, where the game lives on and what it shows
// must be what is stored. The next start is the store opened again (and, after a reset, the
// menu started again).
//
//   dustrun_kill_harness [--quick] [--action NAME] [--random N] [--seed S]
//
// --quick kills at every rename and fsync and a few random moments (the form `make test` runs);
// without it every kind of call is tried and --random (default 300) random moments per action.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/required_refs.h"
#include "coins/coinscript.h"
#include "game/register_types.h"
#include "level/levelmanagerscript.h"
#include "menu/mainmenuescript.h"
#include "menu/menu_rules.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/ui/text.h"
#include "profile/car_record.h"
#include "profile/save_keys.h"
#include "syscall_faults.h"

namespace dustrun::killharness {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr int kGameCode = 3;  // the menu scene's
const DateTime kNow = DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, DateTime::Kind::Local, 330);

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Files Snapshot(const fs::path& folder) {
    Files files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path());
    return files;
}

// The profile folder back as it was, and nothing else beside it.
void Restore(const fs::path& root, const fs::path& folder, const Files& files) {
    for (const auto& e : fs::directory_iterator(root))
        if (e.path() != folder) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(folder))
        if (!files.count(e.path().filename().string())) fs::remove_all(e.path());
    for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

bool HasStrays(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(SaveStore::kReservedPrefix)) return true;
    return false;
}

void WriteProfile(SaveStore& save, int gamecode, float money, int wins,
                  const std::vector<int>& owned, float torque0) {
    auto cars = MakeFreshCars(18);
    for (int i : owned) cars[static_cast<std::size_t>(i)].owned = 1.0f;
    cars[0].torque = torque0;
    SaveTransaction set(save);
    set.SetInt(savekey::kGameCode, gamecode)
        .SetFloat(savekey::kMoney, money)
        .SetInt(savekey::kRaceWins, wins)
        .SetFloat(savekey::kRallyTime, 2.0f)
        .SetInt(savekey::kCurrentCar, 0)
        .SetInt(savekey::kCurrentCarLevel, 0)
        .SetString(savekey::kConMode, "Steering")
        .SetBool(savekey::kBgm, false)
        .SetDateTime(savekey::kLastReward, kNow.AddSeconds(-3600.0))
        .SetInt(savekey::kStreak, 2);
    SetCars(set, cars);
    if (!set.Commit()) {
        std::fprintf(stderr, "kill harness: cannot write the profile\n");
        std::exit(2);
    }
}

template <class T>
T* Find(Engine& engine) {
    return engine.scenes().current() ? engine.scenes().current()->FindFirst<T>() : nullptr;
}

void StartMenu(Engine& engine) {
    engine.scenes().LoadNow(0);
    engine.Tick(1.0f / 60.0f);
}

std::string Label(const Text* t) { return t ? t->text : "(none)"; }

// The open map's level controller alone, on an empty scene, ready for its race end.
struct LevelRig {
    std::unique_ptr<Scene> scene;
    levelmanagerscript* level = nullptr;
    Text* prize = nullptr;
    Collider* player = nullptr;  // the player's car, to drive through the coin
    coinscript* coin = nullptr;
};
std::unique_ptr<LevelRig> rig;  // of the action being tried; gone before its engine

void BuildLevel(Engine& engine) {
    rig = std::make_unique<LevelRig>();
    rig->scene = std::make_unique<Scene>(engine, "level", 2);
    rig->scene->Activate();
    rig->scene->CreateObject("Settings")->Add<RenderSettings>();
    auto* terrain = rig->scene->CreateObject("Terrain")->Add<Terrain>();
    rig->level = rig->scene->CreateObject("Level")->Add<levelmanagerscript>();
    rig->level->terain = terrain;
    rig->prize = rig->scene->CreateObject("Prize")->Add<Text>();
    rig->level->winamount = rig->prize;
    test::FillRequiredRefs(*rig->level);
    SceneObject* car = rig->scene->CreateObject("Car");
    car->tag = "Player";
    rig->player = car->Add<BoxCollider>();
    rig->coin = rig->scene->CreateObject("Coin")->Add<coinscript>();
    rig->coin->value = 500;
    rig->coin->label = rig->scene->CreateObject("Label")->Add<Text>();
    rig->coin->coin = rig->scene->CreateObject("Body")->Add<RigidBody>();
    rig->scene->RunFrame(1.0f / 60.0f);
}

struct Action {
    const char* name;
    std::vector<std::string> keys;         // saved together by the action
    std::function<void(Engine&)> prepare;  // the profile and the scene, before the snapshot
    std::function<void(Engine&)> warm;     // after the snapshot (the files are put back)
    std::function<void(Engine&)> act;      // in the child
    // What the player is shown after the action, and what that must be for the stored values.
    std::function<std::string(Engine&)> shown;
    std::function<std::string(const SaveStore&)> truth;
    bool startsAgain = false;  // check a second start of the menu too
};

std::string MoneyText(const SaveStore& s) {
    return menurules::FloatText(s.LoadFloat(savekey::kMoney));
}

std::vector<Action> Actions() {
    std::vector<Action> list;
    list.push_back({"buy",
                    {"money", "carsdata"},
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode, 460000.0f, 0, {}, 0.0f);
                        StartMenu(e);
                    },
                    nullptr,
                    [](Engine& e) { Find<mainmenuescript>(e)->buycar(); },
                    [](Engine& e) {
                        auto* m = Find<mainmenuescript>(e);
                        return Label(m->moneydisp) + " " + Label(m->buyprice) + " " +
                               (m->carbuyobjects.at(0)->active() ? "offer" : "owned");
                    },
                    [](const SaveStore& s) {
                        return MoneyText(s) + " Rs 450000 " +
                               (LoadCars(s).at(0).owned == 1.0f ? "owned" : "offer");
                    }});
    list.push_back({"upgrade",
                    {"money", "carsdata"},
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode, 500000.0f, 0, {0}, 400.0f);
                        StartMenu(e);
                    },
                    nullptr,
                    [](Engine& e) { Find<mainmenuescript>(e)->carupdate("torque"); },
                    [](Engine& e) {
                        auto* m = Find<mainmenuescript>(e);
                        return Label(m->moneydisp) + " " + Label(m->torquedisp);
                    },
                    [](const SaveStore& s) {
                        return MoneyText(s) + " " +
                               menurules::FloatText(LoadCars(s).at(0).torque / 200.0f);
                    }});
    list.push_back(
        {"daily",
         {"lastreward", "streak", "money"},
         [](Engine& e) {
             WriteProfile(e.save(), kGameCode, 1000.0f, 0, {0}, 0.0f);
             e.save().SaveDateTime(savekey::kLastReward, kNow.AddSeconds(-30 * 3600.0));
             e.save().SaveInt(savekey::kStreak, 3);
         },
         StartMenu,
         StartMenu,
         [](Engine& e) {
             auto* m = Find<mainmenuescript>(e);
             return Label(m->moneydisp) + " " + (m->dailyreward->active() ? "paid" : "unpaid");
         },
         [](const SaveStore& s) {
             return MoneyText(s) + " " + (s.LoadInt(savekey::kStreak) == 4 ? "paid" : "unpaid");
         }});
    list.push_back({"payout",
                    {"racewins", "money"},
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode, 1000.0f, 2, {0}, 0.0f);
                        e.save().SaveInt(savekey::kWinAmount, 1200);
                        BuildLevel(e);
                    },
                    nullptr,
                    [](Engine&) { rig->level->endrace(true, "race", 0.0f, 0); },
                    [](Engine&) { return Label(rig->prize); },
                    [](const SaveStore& s) {
                        return std::string(s.LoadInt(savekey::kRaceWins) == 3 ? "1200" : "0");
                    }});
    list.push_back({"rally",
                    {"rallytime", "winamount", "money"},
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode, 1000.0f, 2, {0}, 0.0f);
                        BuildLevel(e);
                    },
                    nullptr,
                    [](Engine&) { rig->level->endrace(true, "rally", 1.5f, 0); },
                    [](Engine&) { return Label(rig->prize); },
                    [](const SaveStore& s) {
                        return std::string(s.LoadFloat(savekey::kRallyTime) == 1.5f ? "40000"
                                                                                    : "0");
                    }});
    std::vector<std::string> profileKeys;
    for (const FirstRunValue& v : kFirstRunValues)
        if (v.key != savekey::kCurrentCar && v.key != savekey::kCurrentCarLevel)
            profileKeys.emplace_back(v.key);
    list.push_back({"reset", profileKeys,
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode - 1, 99.0f, 5, {0, 4}, 600.0f);
                        e.save().SaveFloat(savekey::kDpi, 0.5f);
                    },
                    StartMenu, StartMenu,
                    [](Engine& e) { return Label(Find<mainmenuescript>(e)->moneydisp); },
                    [](const SaveStore& s) { return MoneyText(s); }, true});
    list.push_back({"coin",
                    {"money", "bonus"},
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode, 1000.0f, 2, {0}, 0.0f);
                        BuildLevel(e);
                    },
                    nullptr,
                    [](Engine&) { rig->coin->OnOverlapBegin(*rig->player); },
                    [](Engine&) { return std::string(rig->coin->collected ? "taken" : "there"); },
                    [](const SaveStore& s) {
                        return std::string(s.LoadInt(savekey::kBonus) == 500 ? "taken" : "there");
                    }});
    list.push_back({"preset",
                    {"hidebuilding", "fog", "reflection", "terref", "treedis", "dpi", "obden"},
                    [](Engine& e) {
                        WriteProfile(e.save(), kGameCode, 1000.0f, 0, {0}, 0.0f);
                        StartMenu(e);
                    },
                    nullptr,
                    [](Engine& e) { Find<mainmenuescript>(e)->LowSettings(); },
                    [](Engine&) { return std::string(); },
                    [](const SaveStore&) { return std::string(); }});
    // A set committed, then the store closed: the journal written into the keys for good.
    list.push_back({"close",
                    {"money", "racewins"},
                    [](Engine& e) { WriteProfile(e.save(), kGameCode, 1000.0f, 2, {0}, 0.0f); },
                    nullptr,
                    [](Engine& e) {
                        SaveStore store(e.save().Folder());
                        SaveTransaction(store)
                            .SetFloat(savekey::kMoney, 7.0f)
                            .SetInt(savekey::kRaceWins, 9)
                            .Commit();
                    },
                    [](Engine&) { return std::string(); },
                    [](const SaveStore&) { return std::string(); }});
    return list;
}

enum class Mode { Every, Half, Random, Full };

struct Tally {
    int trials = 0, lost = 0, wrong = 0, strays = 0, stuck = 0;
    int none = 0, whole = 0;  // trials that found the action not begun, or done
};

class Harness {
  public:
    Harness(const Action& action, const fs::path& root) : action_(action), root_(root) {
        folder_ = root / "profile";
        fs::create_directories(folder_);
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder_;
        engine_ = std::make_unique<Engine>(config);
        engine_->localClock().Set(kNow);
        action_.prepare(*engine_);
        before_ = Snapshot(folder_);
        if (action_.warm) action_.warm(*engine_);
        Restore(root_, folder_, before_);
        // One whole run: what the action writes, how many calls it makes, and how long it takes.
        Run(CallKind::Rename, 0, Fault::None, -1, &reference_);
        after_ = Snapshot(folder_);
        // A key the action writes with the value it had tells nothing apart.
        for (const std::string& key : action_.keys)
            if (Text(before_, key) != Text(after_, key)) keys_.push_back(key);
        if (keys_.size() < 2) {
            std::fprintf(stderr, "kill harness: %s changes fewer than two keys\n", action_.name);
            std::exit(2);
        }
    }
    ~Harness() {
        rig.reset();
        engine_.reset();
    }

    std::int64_t CallsOf(CallKind kind) const {
        return reference_.calls.counts[static_cast<int>(kind)];
    }
    double Window() const { return reference_.calls.lastCall; }

    // One trial; the tally says what went wrong.
    void Trial(Mode mode, CallKind kind, std::int64_t at, double killAfter, Tally& tally) {
        const Fault fault = mode == Mode::Every  ? Fault::Kill
                            : mode == Mode::Half ? Fault::KillHalf
                            : mode == Mode::Full ? Fault::DiskFull
                                                 : Fault::None;
        Outcome out;
        const bool died = Run(kind, at, fault, killAfter, &out);
        ++tally.trials;
        Check(died, out, tally);
    }

  private:
    struct Calls {
        std::int64_t counts[kCallKinds] = {};
        double lastCall = 0.0;  // s after the action began, of its last counted call
    };
    struct Outcome {
        Calls calls;
        std::string shown;
    };

    static std::string Text(const Files& files, const std::string& key) {
        auto it = files.find(key);
        return it == files.end() ? "(missing)" : it->second;
    }

    // Forks the prepared game and runs the action in the child; true when the child was killed.
    bool Run(CallKind kind, std::int64_t at, Fault fault, double killAfter, Outcome* out) {
        Restore(root_, folder_, before_);
        int pipeFd[2];
        if (::pipe(pipeFd) != 0) std::exit(2);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFd[0]);
            const char go = 'g';
            (void)!::write(pipeFd[1], &go, 1);
            Arm(kind, at, fault);
            action_.act(*engine_);
            Disarm();
            Calls c;
            for (int k = 0; k < kCallKinds; ++k) c.counts[k] = Count(static_cast<CallKind>(k));
            c.lastCall = LastCallSeconds();
            const std::string shown = action_.shown(*engine_);
            (void)!::write(pipeFd[1], &c, sizeof c);
            (void)!::write(pipeFd[1], shown.data(), shown.size());
            ::_exit(0);  // as a kill: the store's journal is left for the next start
        }
        ::close(pipeFd[1]);
        char go = 0;
        (void)!::read(pipeFd[0], &go, 1);
        if (killAfter >= 0.0) {
            ::usleep(static_cast<useconds_t>(killAfter * 1e6));
            ::kill(pid, SIGKILL);
        }
        std::string data;
        char buf[4096];
        for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
            data.append(buf, static_cast<std::size_t>(n));
        ::close(pipeFd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status);
        if (!killed && data.size() >= sizeof(Calls)) {
            std::memcpy(&out->calls, data.data(), sizeof(Calls));
            out->shown = data.substr(sizeof(Calls));
        }
        return killed;
    }

    void Check(bool died, const Outcome& out, Tally& tally) {
        // The next start.
        auto store = std::make_unique<SaveStore>(folder_);
        int whole = 0, none = 0;
        for (const std::string& key : keys_) {
            const std::string now = store->LoadRaw(key).value_or("(missing)");
            if (now == Text(after_, key) && now != Text(before_, key)) ++whole;
            if (now == Text(before_, key) && now != Text(after_, key)) ++none;
        }
        const int changed = whole + none;
        const bool lost =
            !(whole == changed || none == changed) || changed != static_cast<int>(keys_.size());
        if (lost) ++tally.lost;
        if (!lost && none == changed) ++tally.none;
        if (!lost && whole == changed) ++tally.whole;
        if (!died && out.shown != action_.truth(*store)) {
            ++tally.wrong;
            std::fprintf(stderr, "  %s: shown \"%s\", stored \"%s\"\n", action_.name,
                         out.shown.c_str(), action_.truth(*store).c_str());
        }
        if (action_.startsAgain && whole > 0 && !BackupIsWhole()) ++tally.lost;
        store.reset();
        if (HasStrays(folder_)) ++tally.strays;
        if (action_.startsAgain) {
            // The menu starts on what is left and ends with a profile a player can play on.
            EngineConfig config;
            config.assets = DUSTRUN_DEFAULT_ASSETS;
            config.saveFolder = folder_;
            auto next = std::make_unique<Engine>(config);
            next->localClock().Set(kNow);
            StartMenu(*next);
            SaveStore& s = next->save();
            bool owns = false;
            for (const CarRecord& car : LoadCars(s)) owns = owns || car.owned == 1.0f;
            const bool playable = s.LoadInt(savekey::kGameCode) == kGameCode &&
                                  (owns || s.LoadFloat(savekey::kMoney) >= 450000.0f);
            if (!playable) ++tally.stuck;
        }
    }

    // A reset begins only once the old profile's copy is whole beside it.
    bool BackupIsWhole() const {
        for (const auto& e : fs::directory_iterator(root_)) {
            const std::string name = e.path().filename().string();
            if (!name.starts_with("profile-backup-") || name.ends_with(".partial")) continue;
            if (ReadFile(e.path() / "money") == "99.0" &&
                ReadFile(e.path() / "gamecode") == std::to_string(kGameCode - 1))
                return true;
        }
        return false;
    }

    const Action& action_;
    fs::path root_, folder_;
    std::unique_ptr<Engine> engine_;
    Files before_, after_;
    std::vector<std::string> keys_;
    Outcome reference_;
};

int Main(int argc, char** argv) {
    bool quick = false;
    std::string only;
    int randomTrials = 300;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") {
            quick = true;
        } else if (a == "--action" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--random" && i + 1 < argc) {
            randomTrials = std::atoi(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--action NAME] [--random N] [--seed S]\n",
                         argv[0]);
            return 2;
        }
    }
    if (quick) randomTrials = std::min(randomTrials, 10);
    RegisterAllTypes();
    // A RAM disk where there is one: the trials test what a kill leaves, not the disk's speed.
    std::string pattern = "/dev/shm/dustrun-kill-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        pattern = (fs::temp_directory_path() / "dustrun-kill-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "kill harness: cannot make a folder to work in\n");
            return 2;
        }
    }
    const fs::path top = pattern;

    std::mt19937 rng(seed);
    int failures = 0;
    std::printf("%-8s %-16s %6s %5s %6s %6s %5s %7s %6s\n", "action", "trials", "count", "lost",
                "none", "whole", "shown", "strays", "stuck");
    for (const Action& action : Actions()) {
        if (!only.empty() && only != action.name) continue;
        const fs::path root = top / action.name;
        Harness h(action, root);
        const auto report = [&](const std::string& how, const Tally& t) {
            std::printf("%-8s %-16s %6d %5d %6d %6d %5d %7d %6d\n", action.name, how.c_str(),
                        t.trials, t.lost, t.none, t.whole, t.wrong, t.strays, t.stuck);
            failures += t.lost + t.wrong + t.strays + t.stuck;
        };
        const std::vector<CallKind> kinds =
            quick ? std::vector<CallKind>{CallKind::Rename, CallKind::Fsync}
                  : std::vector<CallKind>{CallKind::Rename, CallKind::Fsync, CallKind::Unlink,
                                          CallKind::Write};
        for (CallKind kind : kinds) {
            Tally t;
            // One past the last call as well: the action is whole and the process dies after.
            for (std::int64_t n = 1; n <= h.CallsOf(kind) + 1; ++n)
                h.Trial(Mode::Every, kind, n, -1, t);
            report(std::string("kill@") + KindName(kind), t);
        }
        if (!quick) {
            Tally half, full;
            for (std::int64_t n = 1; n <= h.CallsOf(CallKind::Write); ++n) {
                h.Trial(Mode::Half, CallKind::Write, n, -1, half);
                h.Trial(Mode::Full, CallKind::Write, n, -1, full);
            }
            report("half-write", half);
            report("disk-full@write", full);
        }
        Tally random;
        std::uniform_real_distribution<double> when(0.0, h.Window() * 1.2);
        for (int i = 0; i < randomTrials; ++i)
            h.Trial(Mode::Random, CallKind::Rename, 0, when(rng), random);
        report("kill@random", random);
    }
    std::error_code ec;
    fs::remove_all(top, ec);
    std::printf("%s\n", failures ? "FAILED: an action was lost or half-saved" : "no action lost");
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace dustrun::killharness

int main(int argc, char** argv) { return dustrun::killharness::Main(argc, argv); }
