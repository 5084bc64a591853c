#include "desktop/browser_tilt.h"

#include "platform/input/input_state.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace dustrun {
namespace {

constexpr double kGravity = 9.80665;  // m/s^2 per g
constexpr double kNoPush = 0.01;      // (m/s^2)^2: below this a motion event carries no reading
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Set once a motion event carried gravity: from then on the orientation events are not needed.
bool gMotionSeen = false;

// Gravity in g along the device's own axes (flat and face up reads z = -1), turned to the screen's
// axes as the page is shown, into the reading the touch controls use.
void Report(InputState& input, double x, double y, double z) {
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
    input.acceleration =
        Vec3(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(z));
}

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    // This emcc leaves supportedFields unwritten, and a browser without the sensor sends events
    // whose values are null, which arrive as 0 (or NaN where the whole field is missing). A real
    // reading always carries gravity, so no push at all means no reading.
    const double gx = e->accelerationIncludingGravityX, gy = e->accelerationIncludingGravityY,
                 gz = e->accelerationIncludingGravityZ;
    if (!std::isfinite(gx) || !std::isfinite(gy) || !std::isfinite(gz) ||
        gx * gx + gy * gy + gz * gz < kNoPush)
        return EM_FALSE;
    gMotionSeen = true;
    // The page reports the push that holds the device up, in m/s^2 along the device's own axes.
    Report(*static_cast<InputState*>(user), -gx / kGravity, -gy / kGravity, -gz / kGravity);
    return EM_TRUE;
}

// Where a browser gives the device's angles but no gravity (motion events without it, or none),
// gravity follows from the front-to-back tilt beta and the side tilt gamma (degrees).
EM_BOOL OnOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
    // All three angles exactly 0 is the null event of a browser without the sensor.
    if (gMotionSeen || (e->alpha == 0.0 && e->beta == 0.0 && e->gamma == 0.0)) return EM_FALSE;
    const double beta = e->beta * kRadiansPerDegree;
    const double gamma = e->gamma * kRadiansPerDegree;
    Report(*static_cast<InputState*>(user), std::cos(beta) * std::sin(gamma), -std::sin(beta),
           -std::cos(beta) * std::cos(gamma));
    return EM_TRUE;
}

}  // namespace

void StartBrowserTilt(InputState& input) {
    emscripten_set_devicemotion_callback(&input, EM_FALSE, OnMotion);
    emscripten_set_deviceorientation_callback(&input, EM_FALSE, OnOrientation);
}

}  // namespace dustrun

#else

namespace dustrun {
void StartBrowserTilt(InputState&) {}
}  // namespace dustrun

#endif
