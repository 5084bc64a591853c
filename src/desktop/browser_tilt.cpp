#include "desktop/browser_tilt.h"

#include "platform/input/input_state.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

namespace dustrun {
namespace {

constexpr double kGravity = 9.80665;  // m/s^2 per g

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    if (!(e->supportedFields &
          EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
        return EM_FALSE;
    // The page reports the push that holds the device up, in m/s^2 along the device's own axes;
    // the game wants gravity in g along the screen's axes (flat and face up reads z = -1).
    const double x = -e->accelerationIncludingGravityX / kGravity;
    const double y = -e->accelerationIncludingGravityY / kGravity;
    const double z = -e->accelerationIncludingGravityZ / kGravity;
    const int angle = EM_ASM_INT(
        { return (screen.orientation && screen.orientation.angle) || window.orientation || 0; });
    double sx = x, sy = y;
    switch ((angle % 360 + 360) % 360) {
        case 90:
            sx = -y;
            sy = x;
            break;
        case 180:
            sx = -x;
            sy = -y;
            break;
        case 270:
            sx = y;
            sy = -x;
            break;
        default:
            break;
    }
    static_cast<InputState*>(user)->acceleration =
        Vec3(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(z));
    return EM_TRUE;
}

}  // namespace

void StartBrowserTilt(InputState& input) {
    emscripten_set_devicemotion_callback(&input, EM_FALSE, OnMotion);
}

}  // namespace dustrun

#else

namespace dustrun {
void StartBrowserTilt(InputState&) {}
}  // namespace dustrun

#endif
