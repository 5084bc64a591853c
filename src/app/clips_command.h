#pragma once
// `dustrun clips [--out DIR]`: lists the synthesised sound clips with their length and levels,
// and writes each as a 16-bit mono WAV file into DIR when given, to listen to or measure.
#include <filesystem>
#include <iosfwd>

namespace dustrun {

int RunClipsCommand(const std::filesystem::path& outDir, std::ostream& out, std::ostream& err);

}  // namespace dustrun
