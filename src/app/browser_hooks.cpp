#include "app/browser_hooks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/object_path.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/house_ad_network.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {
namespace {
Engine* gEngine = nullptr;
std::string gAnswer;
}  // namespace

void ExposeToPage(Engine& engine) { gEngine = &engine; }

}  // namespace dustrun

// From the page: Module.ccall('dustrun_read', 'string', ['string'], ['Car:CarController.speed'])
// gives the value as JSON text, or {"error": "..."}; the scene's index and name, and where an
// interface object is on screen, likewise.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dustrun_read(const char* path) {
    using namespace dustrun;
    Json found;
    Scene* scene = gEngine ? gEngine->scenes().current() : nullptr;
    if (!scene) {
        gAnswer = R"({"error": "no scene"})";
    } else if (PathError err = ReadValue(*scene, path, found)) {
        gAnswer = Json{{"error", err.message}}.dump();
    } else {
        gAnswer = found.dump();
    }
    return gAnswer.c_str();
}

// From the tests: sets a field as a scenario's `set` step does, e.g.
// ('PlayerCar:Transform.position',
// '[0, 1, 0]'): {} once it took, or {"error": "..."} (bad path, bad value, no scene).
extern "C" EMSCRIPTEN_KEEPALIVE const char* dustrun_set(const char* path, const char* value) {
    using namespace dustrun;
    Scene* scene = gEngine ? gEngine->scenes().current() : nullptr;
    Json parsed = Json::parse(value, nullptr, false);
    if (!scene) {
        gAnswer = R"({"error": "no scene"})";
    } else if (parsed.is_discarded()) {
        gAnswer = R"({"error": "the value is not JSON"})";
    } else if (PathError err = WriteValue(*scene, path, parsed)) {
        gAnswer = Json{{"error", err.message}}.dump();
    } else {
        gAnswer = "{}";
    }
    return gAnswer.c_str();
}

// Where an object of the interface is on a canvas of `width` x `height` pixels, for taps:
// {"x", "y", "width", "height", "scale"} (scale: window pixels per reference pixel) or
// {"error": ...} (not on screen, not an interface object).
extern "C" EMSCRIPTEN_KEEPALIVE const char* dustrun_rect(const char* path, int width, int height) {
    using namespace dustrun;
    Scene* scene = gEngine ? gEngine->scenes().current() : nullptr;
    SceneObject* object = nullptr;
    gAnswer = R"({"error": "not on screen"})";
    if (!scene) {
        gAnswer = R"({"error": "no scene"})";
    } else if (PathError err = FindObject(*scene, path, object)) {
        gAnswer = Json{{"error", err.message}}.dump();
    } else {
        for (const UiElement& e : LayoutUi(*scene, width, height))
            if (e.object == object) {
                gAnswer = Json{
                    {"x", e.rect.x},
                    {"y", e.rect.y},
                    {"width", e.rect.width},
                    {"height", e.rect.height},
                    {"scale",
                     e.scale}}.dump();
                break;
            }
    }
    return gAnswer.c_str();
}

// The current scene's index and name, and whether a full-screen ad covers it (taps then go to
// the ad): {"index", "name", "ad": false or {"canClose"}}, or null before the first scene.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dustrun_scene() {
    using namespace dustrun;
    Scene* scene = gEngine ? gEngine->scenes().current() : nullptr;
    if (!scene) {
        gAnswer = "null";
        return gAnswer.c_str();
    }
    Json ad = false;
    if (const HouseAdOverlay* o = gEngine->ads().house().overlay())
        ad = Json{{"canClose", o->canClose}};
    gAnswer = Json{{"index", scene->buildIndex()}, {"name", scene->name()}, {"ad", ad}}.dump();
    return gAnswer.c_str();
}

#else

namespace dustrun {
void ExposeToPage(Engine&) {}
}  // namespace dustrun

#endif
