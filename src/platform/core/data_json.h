#pragma once
// Reading scene, template and scenario files: JSON text into a value, with the place of every
// problem given as a JSON pointer.
#include <string>
#include <string_view>

#include "platform/core/data_error.h"
#include "platform/core/type_registry.h"

namespace dustrun {

// Nesting limit for data files. Our deepest scene nests about a dozen levels; the limit keeps
// hostile files from exhausting the stack in the recursive code that copies, compares and
// builds from the parsed value.
inline constexpr int kMaxDataDepth = 64;

// Parses a data file's text. DataError naming `file`, the pointer where reading stopped and the
// reason for malformed text, nesting deeper than kMaxDataDepth, or a number beyond the double
// range (a field's own type then bounds it further).
Json ParseDataJson(std::string_view text, const std::string& file);

// "/a/b~1c" form of one pointer step (escaping '~' and '/').
std::string PointerStep(std::string_view step);

}  // namespace dustrun
