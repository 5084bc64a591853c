#pragma once
// Where the scenes, templates and configuration are. No path is compiled in: an installed game
// finds them beside its binary (PREFIX/games/dustrun -> PREFIX/share/games/dustrun), a build
// folder finds the checkout's assets/ (through the link CMake leaves in it, or as its parent's),
// and --assets names any other folder.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dustrun {

// Why `folder` cannot serve as the assets folder (missing, not a folder, unreadable, or without
// a readable build.json), or nullopt.
std::optional<std::string> AssetFolderProblem(const std::filesystem::path& folder);

// The folders tried, in order, for a binary in `binaryFolder`.
std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& binaryFolder);

// The folder of the running binary (symbolic links resolved), or empty when it cannot be told.
std::filesystem::path RunningBinaryFolder();

// `given` when non-empty (and only it), else the first usable candidate. When none serves,
// writes one message listing each folder tried and why it was refused, and returns nullopt.
std::optional<std::filesystem::path> FindAssetFolder(const std::string& given,
                                                     const std::filesystem::path& binaryFolder,
                                                     std::ostream& err);

}  // namespace dustrun
