/*
 * Declares the call through which RegisterAllTypes adds the demo components.
 */
#pragma once
#include "platform/core/type_registry.h"

namespace dustrun {
void RegisterDemoTypes(TypeRegistry& registry);
}
