/*
 * Checks the shape of a scenario and carries out its steps. CheckScenarioShape runs first and vets
 * the top-level keys and the bounded numbers; RunStep then picks one action by the keys a step
 * holds and returns empty text or the reason it failed. Steps that take time go through
 * AdvanceRealTime, which ticks the engine frame by frame, keeps the held drive applied and stops
 * early once a signal is recorded. Expectations read a value from the scene, save store, log or ad
 * network and mostly end in Compare. ScenarioSignals and ScenarioInterrupted share one flag with
 * the signal handler.
 */
#include "app/scenario_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/object_path.h"
#include "app/scenario_drive.h"
#include "app/scenario_profile.h"
#include "platform/ads/ad_services.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/save/save_store.h"

namespace dustrun {
namespace {

constexpr float kFrame = FrameClock::kFrameSeconds;

// Dereferences without a check, so a scene must be loaded. RunStep makes sure of that before it
// reaches any step that uses this.
Scene& CurrentScene(ScenarioContext& ctx) { return *ctx.engine.scenes().current(); }

std::string Quote(const Json& v) { return v.dump(); }

// Numbers match within the tolerance, bounds included, and arrays need equal length and matching
// elements. An object matches when each wanted key is present and equal, so {"a": 1} matches {"a":
// 1, "b": 2} but not the other way round. Mixed kinds fall through to plain equality.
bool SameValue(const Json& want, const Json& got, double tolerance) {
    if (want.is_number() && got.is_number())
        return std::fabs(want.get<double>() - got.get<double>()) <= tolerance;
    if (want.is_array() && got.is_array()) {
        if (want.size() != got.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!SameValue(want[i], got[i], tolerance)) return false;
        return true;
    }
    if (want.is_object() && got.is_object()) {
        for (auto& [k, v] : want.items())
            if (!got.contains(k) || !SameValue(v, got[k], tolerance)) return false;
        return true;
    }
    return want == got;
}

// "equals" / "min" / "max" against a found value.
std::string Compare(const Json& expect, const Json& found, const std::string& what) {
    // With the default, 2.00005 passes for 2 and 2.001 does not. A step can widen or narrow this
    // with its own "tolerance".
    double tolerance = expect.value("tolerance", 1e-4);
    if (expect.contains("equals") && !SameValue(expect["equals"], found, tolerance))
        return "expected " + what + " = " + Quote(expect["equals"]) + ", found " + Quote(found);
    // "equals" does not end the check, so one step can combine it with a range, and both have to
    // hold.
    if (expect.contains("min") || expect.contains("max")) {
        if (!found.is_number()) return "expected a number for " + what + ", found " + Quote(found);
        double v = found.get<double>();
        // NaN would pass both comparisons below.
        if (!std::isfinite(v))
            return "expected a finite number for " + what + ", found " +
                   (std::isnan(v) ? "NaN" : Quote(found));
        if (expect.contains("min") && v < expect["min"].get<double>())
            return "expected " + what + " >= " + Quote(expect["min"]) + ", found " + Quote(found);
        if (expect.contains("max") && v > expect["max"].get<double>())
            return "expected " + what + " <= " + Quote(expect["max"]) + ", found " + Quote(found);
    }
    return "";
}

std::string ExpectSave(ScenarioContext& ctx, const Json& e) {
    SaveStore& store = ctx.engine.save();
    std::string key = e["save"].get<std::string>();
    std::string what = "save key \"" + key + "\"";
    // A refused key reads as missing; saying so keeps a typo from passing a "missing" check.
    if (auto why = SaveStore::KeyError(key)) return "expected a valid " + what + ", found " + *why;
    // Handled before the existence check below, which would otherwise fail the very case this asks
    // for.
    if (e.value("missing", false))
        return store.Exists(key) ? "expected " + what + " to be missing, found " +
                                       Quote(store.LoadRaw(key).value_or(""))
                                 : "";
    if (!store.Exists(key)) return "expected " + what + ", found it missing";
    // Compares the stored text character for character, without tolerance, so "1.0" and "1" differ
    // here. The typed forms below go through the store's own readers instead.
    if (e.contains("equals")) {
        std::string raw = store.LoadRaw(key).value_or("");
        if (!e["equals"].is_string()) return "\"equals\" of a save key is the file's text";
        return raw == e["equals"].get<std::string>()
                   ? ""
                   : "expected " + what + " to hold " + e["equals"].get<std::string>() +
                         ", found " + raw;
    }
    Json found;
    Json want;
    if (e.contains("float")) {
        found = store.LoadFloat(key);
        want = e["float"];
    } else if (e.contains("int")) {
        found = store.LoadInt(key);
        want = e["int"];
    } else if (e.contains("string")) {
        found = store.LoadString(key);
        want = e["string"];
    } else if (e.contains("bool")) {
        found = store.LoadBool(key);
        want = e["bool"];
    } else {
        return "";  // exists is all that was asked
    }
    // The typed value is put into a copy of the step as "equals", so Compare does the work and
    // "tolerance", "min" and "max" still count. For example {"float": 1.5, "tolerance": 0.1}
    // accepts a stored 1.55.
    Json cmp = e;
    cmp["equals"] = want;
    return Compare(cmp, found, what);
}

// Exactly one kind of expectation is checked: the first key found in the order below. A step with
// both "save" and "field" tests the save alone, so separate checks need separate steps.
std::string Expect(ScenarioContext& ctx, const Json& e) {
    Scene& scene = CurrentScene(ctx);
    if (e.contains("save")) return ExpectSave(ctx, e);
    if (e.contains("log")) {
        std::string s = e["log"].get<std::string>();
        return DebugLog::Contains(s) ? ""
                                     : "expected a log line containing \"" + s + "\", found none";
    }
    if (e.contains("scene")) {
        int index = ctx.engine.scenes().activeIndex();
        return index == codec::ReadInt(e["scene"]) ? ""
                                                   : "expected scene " + Quote(e["scene"]) +
                                                         ", found scene " + std::to_string(index);
    }
    if (e.contains("active")) {
        SceneObject* o = nullptr;
        if (auto err = FindObject(scene, e["active"].get<std::string>(), o)) return err.message;
        return Compare(e, o->activeInScene(), "active of " + e["active"].get<std::string>());
    }
    if (e.contains("text")) {
        std::string path = e["text"].get<std::string>();
        Json found;
        // The path names the object alone, and the component and field are added here:
        // "Canvas/Score" reads "Canvas/Score:Text.text".
        if (auto err = ReadValue(scene, path + ":Text.text", found)) return err.message;
        return Compare(e, found, "text of " + path);
    }
    if (e.contains("ad")) {
        // What the house network has open: "interstitial", "rewarded" or "none".
        const HouseAdOverlay* open = ctx.engine.ads().house().overlay();
        std::string found = !open ? "none" : open->rewarded ? "rewarded" : "interstitial";
        return found == e["ad"].get<std::string>()
                   ? ""
                   : "expected ad " + Quote(e["ad"]) + " open, found " + found;
    }
    if (e.contains("banner")) {
        // A banner strip shown at that corner ("bottom-left"...), or none at all with "none".
        std::string want = e["banner"].get<std::string>(), found;
        for (auto& b : ctx.engine.ads().house().VisibleBanners())
            found += (found.empty() ? "" : ", ") + std::string(AdPositionName(b.position));
        // Several banners may be showing, so their names are joined and the wanted one is searched
        // for in the list. Others beside it do not fail the step, whereas "none" needs the list to
        // be empty.
        bool ok = want == "none" ? found.empty() : found.find(want) != std::string::npos;
        return ok ? "" : "expected banner " + want + ", found " + (found.empty() ? "none" : found);
    }
    if (e.contains("field")) {
        std::string path = e["field"].get<std::string>();
        Json found;
        if (auto err = ReadValue(scene, path, found)) return err.message;
        return Compare(e, found, path);
    }
    return "an expect step needs one of save, log, scene, active, text, field, ad, banner";
}

// Seconds of a relative clock step, nullopt unless it is a plain decimal with a unit within
// kMaxClockStepSeconds ("+nanh", "+1e300d" and "+0x10h" are not clock steps).
std::optional<double> ClockStepSeconds(const std::string& text) {
    // The shortest valid move has three characters, a sign, a digit and a unit, as in "+1d".
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    std::size_t end = 1;
    bool digits = false, point = false;
    for (; end < text.size(); ++end) {
        char c = text[end];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    // Exactly one character must be left for the unit. In "+1.5h" the scan stops at index 4 of 5
    // and passes; "+30" runs to the end and "+3hh" leaves two, so both are refused.
    if (!digits || end + 1 != text.size()) return std::nullopt;
    char unit = text[end];
    double scale = unit == 'd'   ? 86400
                   : unit == 'h' ? 3600
                   : unit == 'm' ? 60
                   : unit == 's' ? 1
                                 : 0;
    if (scale == 0) return std::nullopt;
    // strtod starts after the sign and stops at the unit letter, so "+1.5h" gives 1.5 * 3600 =
    // 5400 seconds. The scan above has already ruled out exponents, hex and names such as "nan".
    double amount = std::strtod(text.c_str() + 1, nullptr) * scale;
    // A very long run of digits turns into infinity, which fails this comparison as well. The
    // limit is on the size of the move, so it holds in both directions.
    if (!(amount <= kMaxClockStepSeconds)) return std::nullopt;
    return text[0] == '-' ? -amount : amount;
}

// "+30h", "-1.5d" (a plain decimal and a unit d, h, m or s) or an ISO date-time.
std::optional<DateTime> ClockTarget(const DateTime& now, const std::string& text) {
    // The leading sign alone decides between the two forms, so a malformed move is refused and not
    // tried as a date.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        std::optional<double> seconds = ClockStepSeconds(text);
        if (!seconds) return std::nullopt;
        return now.AddSeconds(*seconds);
    }
    return DateTime::ParseIso(text);
}

std::string ButtonCall(ScenarioContext& ctx, const Json& path, const char* method) {
    if (path.is_object() && path.contains("key")) {  // a keyboard key, for desktop controls
        // "Press" leaves the key down across later steps until a "Release" step for the same key.
        ctx.engine.input().SetKey(path["key"].get<std::string>(), std::string(method) != "Release");
        if (std::string(method) == "Click") {
            // One frame runs between down and up, so that the game has a tick in which to see the
            // key held.
            AdvanceRealTime(ctx, kFrame);
            ctx.engine.input().SetKey(path["key"].get<std::string>(), false);
        }
        return "";
    }
    if (!path.is_string()) return "expected an object path or {\"key\": name}";
    Scene& scene = CurrentScene(ctx);
    SceneObject* o = nullptr;
    if (auto err = FindObject(scene, path.get<std::string>(), o)) return err.message;
    // An inactive button fails the step for Click, Press and Release alike, so a scenario cannot
    // pass by using a control that is not on screen.
    if (!o->activeInScene())
        return "expected " + path.get<std::string>() + " to be active, found it inactive";
    if (auto err = CallMethod(scene, path.get<std::string>() + ":Button." + method, Json()))
        return err.message;
    return "";
}

}  // namespace

namespace {
// volatile sig_atomic_t is the type the standard lets a signal handler write, so the handler
// stores the number and leaves all other work to the loops that read it.
volatile std::sig_atomic_t gSignal = 0;
extern "C" void OnScenarioSignal(int sig) { gSignal = sig; }
}  // namespace

int ScenarioInterrupted() { return gSignal; }

ScenarioSignals::ScenarioSignals() {
    // Cleared before the handlers go in, so a signal from an earlier run does not end this one,
    // and one that arrives right after installation is kept.
    gSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnScenarioSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
}

// Puts back the handlers that were in place before. The flag is left as it is.
ScenarioSignals::~ScenarioSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

void AdvanceRealTime(ScenarioContext& ctx, double seconds) {
    // The shape check bounds waits; this keeps a caller's huge or NaN value from overflowing.
    if (!(seconds > 0)) return;
    // Rounds to the nearest frame, so a wait shorter than half a frame runs none. The cap has to
    // come before the conversion, as lround has no defined result for a value that does not fit a
    // long.
    long frames = std::lround(std::min(seconds, kMaxWaitSeconds) * FrameClock::kFrameRate);
    for (long i = 0; i < frames && !gSignal; ++i) {
        // Applied ahead of each tick and not once per wait, because a tick may switch the scene
        // and the inputs then have to be attached again.
        ApplyHeldDrive(ctx);
        ctx.engine.Tick(kFrame);
    }
}

namespace {

// The bounded numbers of a step: waits, frame counts, clock steps.
std::string CheckStepNumbers(const Json& step) {
    auto seconds = [](const Json& v) {
        return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxWaitSeconds;
    };
    if (step.contains("wait") && !seconds(step["wait"]))
        return "/wait: expected seconds from 0 to " + std::to_string(int(kMaxWaitSeconds));
    // "seconds" is checked here only beside "hold", the one step that reads it. Left out, it
    // counts as 0 and the button goes down and up with no frame between.
    if (step.contains("hold") && step.contains("seconds") && !seconds(step["seconds"]))
        return "/seconds: expected seconds from 0 to " + std::to_string(int(kMaxWaitSeconds));
    if (step.contains("frames")) {
        const Json& f = step["frames"];
        // JSON may deliver a whole number as unsigned, signed or floating, and all three are
        // accepted: 30 and 30.0 pass, while 2.5 and -1 do not.
        bool whole = f.is_number_unsigned() ||
                     (f.is_number_integer() && f.get<std::int64_t>() >= 0) ||
                     (f.is_number_float() && f.get<double>() >= 0 &&
                      f.get<double>() == std::trunc(f.get<double>()));
        if (!whole || f.get<double>() > static_cast<double>(kMaxFrames))
            return "/frames: expected a whole number of frames from 0 to " +
                   std::to_string(kMaxFrames);
    }
    if (step.contains("clock")) {
        const Json& c = step["clock"];
        if (!c.is_string() ||
            !(ClockStepSeconds(c.get<std::string>()) || DateTime::ParseIso(c.get<std::string>())))
            return "/clock: expected a move such as \"+30h\" (d, h, m, s; at most a century) or "
                   "a date-time";
    }
    return "";
}

}  // namespace

// Returns the first problem found, led by a pointer to the place. Both runners build on a pass:
// they dereference the parsed clock and read "steps" as an array without testing again. The kind
// of a step is not checked here, so an unknown one is reported when it is reached.
std::string CheckScenarioShape(const Json& script) {
    if (!script.is_object()) return "a scenario is a JSON object";
    static const char* known[] = {"scene", "seed",    "clock", "files",
                                  "steps", "profile", "car",   "comment"};
    for (auto& [key, value] : script.items()) {
        bool ok = false;
        for (auto* k : known) ok = ok || key == k;
        if (!ok) return "/" + key + ": unknown key";
    }
    if (!script.contains("steps") || !script["steps"].is_array())
        return "/steps: expected an array of steps";
    // Read as a 64-bit value and bounded, so that the later conversion to an int index cannot
    // overflow.
    if (script.contains("scene") &&
        (!script["scene"].is_number_integer() || script["scene"].get<std::int64_t>() < 0 ||
         script["scene"].get<std::int64_t>() > 1'000'000))
        return "/scene: expected a scene index";
    // A negative seed is refused, and so is a floating one such as 1.0, because the runner reads
    // it as an unsigned 64-bit number.
    if (script.contains("seed") && !script["seed"].is_number_unsigned())
        return "/seed: expected a whole number";
    if (script.contains("clock") &&
        (!script["clock"].is_string() || !DateTime::ParseIso(script["clock"].get<std::string>())))
        return "/clock: expected a date-time such as \"2026-03-01T09:00:00+05:30\"";
    if (script.contains("files")) {
        if (!script["files"].is_object()) return "/files: expected an object of key to file text";
        for (auto& [key, content] : script["files"].items())
            if (!content.is_string()) return "/files/" + key + ": expected the file's text";
    }
    if (script.contains("profile")) {
        if (!script["profile"].is_string())
            return "/profile: expected the name of a profile fixture";
        if (std::string why = ProfileNameError(script["profile"].get<std::string>()); !why.empty())
            return "/profile: " + why;
    }
    if (script.contains("car") && !script["car"].is_string())
        return "/car: expected the name of the car object";
    for (std::size_t i = 0; i < script["steps"].size(); ++i) {
        const Json& step = script["steps"][i];
        std::string where = "/steps/" + std::to_string(i);
        if (!step.is_object() || step.empty()) return where + ": expected a step object";
        if (std::string why = CheckStepNumbers(step); !why.empty()) return where + why;
    }
    return "";
}

// The tests below run in a fixed order and the first key that matches decides the step, so a new
// kind whose key also serves as an argument elsewhere needs care about its place. Empty text means
// the step succeeded.
std::string RunStep(ScenarioContext& ctx, const Json& step) {
    try {
        if (step.contains("wait")) {
            AdvanceRealTime(ctx, step["wait"].get<double>());
            return "";
        }
        if (step.contains("frames")) {
            // Converted to seconds and back again in AdvanceRealTime, where the rounding restores
            // the exact count despite the division.
            AdvanceRealTime(ctx, step["frames"].get<double>() / FrameClock::kFrameRate);
            return "";
        }
        // Waits and frame steps are handled above and work without a scene. From here on the
        // current scene is dereferenced, so its absence becomes a failed step.
        if (!ctx.engine.scenes().current()) return "no scene is loaded";
        Scene& scene = CurrentScene(ctx);
        if (step.contains("call")) {
            auto err =
                CallMethod(scene, step["call"].get<std::string>(), step.value("arg", Json()));
            return err.message;
        }
        if (step.contains("click")) return ButtonCall(ctx, step["click"], "Click");
        if (step.contains("press")) return ButtonCall(ctx, step["press"], "Press");
        // {"steering-wheel": ..., "release": true} is a wheel step, not a button release.
        if (step.contains("release") && !step.contains("steering-wheel"))
            return ButtonCall(ctx, step["release"], "Release");
        if (step.contains("clock")) {
            auto target =
                ClockTarget(ctx.engine.localClock().Now(), step["clock"].get<std::string>());
            if (!target)
                return "expected a clock such as \"+30h\" or a date-time, found " +
                       Quote(step["clock"]);
            DateTime now = ctx.engine.localClock().Now();
            // Worked out in floating point, where leaving the range of ticks cannot overflow.
            // "+30h" adds 108000 seconds' worth of ticks to now; a date-time is not a relative
            // move, so it adds 0 and passes on the present clock.
            double moved = static_cast<double>(now.ticks) +
                           ClockStepSeconds(step["clock"].get<std::string>()).value_or(0) *
                               static_cast<double>(DateTime::kTicksPerSecond);
            if (moved < 0 || moved > static_cast<double>(DateTime::MaxValue().ticks))
                return "expected the clock to stay within the years 1 to 9999, found " +
                       Quote(step["clock"]) + " from " + now.ToIso();
            ctx.engine.localClock().Set(*target);
            return "";
        }
        if (step.contains("set")) {
            const Json& s = step["set"];
            // at() throws when "field" or "value" is missing, and the handler below reports that
            // as a malformed step.
            return WriteValue(scene, s.at("field").get<std::string>(), s.at("value")).message;
        }
        if (step.contains("expect")) return Expect(ctx, step["expect"]);
        if (step.contains("ad")) {
            // Answers the house ad network: every pending load, or the ad now open.
            if (!step["ad"].is_string()) return "expected \"ad\": \"loaded\", \"failed\"...";
            return ctx.engine.ads().house().Answer(step["ad"].get<std::string>());
        }
        if (step.contains("drive")) return HoldDrive(ctx, step["drive"]);
        if (step.contains("steering-wheel")) {
            // Turns the on-screen wheel as a held finger would; "release": true lets go of it
            // so that it springs back.
            std::string path = step["steering-wheel"].get<std::string>();
            if (step.value("release", false))
                return CallMethod(scene, path + ":SteeringWheel.Release", Json()).message;
            if (!step.contains("angle") || !step["angle"].is_number())
                return "expected \"angle\" in degrees for the steering wheel";
            return CallMethod(scene, path + ":SteeringWheel.SetAngle", step["angle"]).message;
        }
        if (step.contains("hold")) {
            // Press, keep it down for the given real seconds, release.
            if (auto e = ButtonCall(ctx, step["hold"], "Press"); !e.empty()) return e;
            AdvanceRealTime(ctx, step.value("seconds", 0.0));
            // The button is looked up again after the wait, so it must still exist and be active
            // then. A hold that closes its own menu or changes the scene can fail here.
            return ButtonCall(ctx, step["hold"], "Release");
        }
        if (step.contains("accelerometer")) {
            const Json& a = step["accelerometer"];
            if (!a.is_array() || a.size() != 3) return "expected [x, y, z] for the accelerometer";
            ctx.engine.input().acceleration =
                Vec3(codec::ReadFloat(a[0]), codec::ReadFloat(a[1]), codec::ReadFloat(a[2]));
            return "";
        }
        if (step.contains("axis")) {
            // Held until changed, as a stick or a steady mouse would be.
            const Json& name = step["axis"];
            // Without "value" this is a null, which the number test refuses. The const reference
            // keeps the temporary alive to the end of the block.
            const Json& value = step.contains("value") ? step["value"] : Json();
            if (!name.is_string() || !value.is_number())
                return "expected {\"axis\": NAME, \"value\": NUMBER}";
            const double v = value.get<double>();
            // Checked while still a double, so the narrowing to float below stays in range.
            if (!std::isfinite(v) || v < -1000.0 || v > 1000.0)
                return "an axis value must be a number within -1000..1000";
            ctx.engine.input().SetAxis(name.get<std::string>(), static_cast<float>(v));
            return "";
        }
        return "unknown step " + Quote(step);
    } catch (const Json::exception& e) {
        // Reached when a value has the wrong JSON type or a required key is absent, so a badly
        // written step fails with its own text and does not abort the run.
        return std::string("malformed step ") + Quote(step) + ": " + e.what();
    } catch (const DataError& e) {
        // A value that does not fit (a number beyond a float); a bad scene still fails the load.
        if (!e.file().empty()) throw;
        return std::string("malformed step ") + Quote(step) + ": " + e.Describe();
    }
}

}  // namespace dustrun
