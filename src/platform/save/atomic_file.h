#pragma once
// Whole files written the way every save is: into a temporary file beside the target, synced,
// then renamed over it, so a crash leaves the old file or the new one, never half of either.
#include <filesystem>
#include <string>
#include <string_view>

namespace dustrun {

// Creates the folder when needed. False, with the reason in `error`, when anything fails; the
// target is untouched then.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string& error);

}  // namespace dustrun
