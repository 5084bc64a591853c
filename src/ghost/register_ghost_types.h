/*
 * Declares the call that adds the ghost components to a type registry.
 */
#pragma once
#include "platform/core/type_registry.h"

namespace dustrun {

void RegisterGhostTypes(TypeRegistry& registry);

}  // namespace dustrun
