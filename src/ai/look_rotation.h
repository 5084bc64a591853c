#pragma once
#include "platform/core/math.h"

namespace dustrun {
// Rotation whose forward axis points along `direction` with world up kept up. Identity for a
// zero direction; a vertical direction gets +x as its right axis.
Quat LookRotation(const Vec3& direction);
}  // namespace dustrun
