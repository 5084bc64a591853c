/*
 * Writes an input axis on press and clears it on release.
 */
#include "citygen/held_axis.h"

#include "platform/engine/engine.h"

namespace dustrun {

void HeldAxis::press() {
    held_ = true;
    engine().input().SetAxis(axis, value);
}

void HeldAxis::release() {
    // Keeps an unpressed button from zeroing an axis that another one holds.
    if (!held_) return;
    held_ = false;
    engine().input().SetAxis(axis, 0.0f);
}

}  // namespace dustrun
