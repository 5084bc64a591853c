#pragma once
#include "platform/core/type_registry.h"

namespace dustrun {
// Registers the engine's and the game's component types with the global registry. Idempotent.
void RegisterAllTypes();
}  // namespace dustrun
