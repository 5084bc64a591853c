#pragma once
// Tilt in the browser: the device's motion sensor, through the page's devicemotion events (or its
// angles, through deviceorientation, where a browser reports no gravity), feeds
// the same acceleration the touch controls read on a phone. Nothing happens on the desktop.
namespace dustrun {

class InputState;

void StartBrowserTilt(InputState& input);

}  // namespace dustrun
