/*
 * Declares the function that adds the profile's component types to a registry.
 */
#pragma once

namespace dustrun {

class TypeRegistry;
void RegisterProfileTypes(TypeRegistry& r);

}  // namespace dustrun
