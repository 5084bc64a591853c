/*
 * Finds the folder the game loads its data from. FindAssetFolder gathers the folders to try, has
 * AssetFolderProblem check them in order and returns the first without a complaint, keeping the
 * reasons for the refused ones in case none serves. Inside a folder the checks look at build.json
 * and nothing else.
 */
#include "app/asset_folder.h"

#include <fstream>
#include <system_error>

namespace dustrun {

namespace fs = std::filesystem;

std::optional<std::string> AssetFolderProblem(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Tested before ec, since a missing path may set ec too and would then get the vaguer message.
    if (status.type() == fs::file_type::not_found) return "does not exist";
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (!fs::is_directory(status)) return "is not a folder";
    const fs::path build = folder / "build.json";
    const fs::file_status buildStatus = fs::status(build, ec);
    if (buildStatus.type() == fs::file_type::not_found) return "holds no build.json";
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (!fs::is_regular_file(buildStatus)) return "its build.json is not a file";
    // The build list names every scene: if it cannot be opened, nothing else will be.
    if (!std::ifstream(build)) return "its build.json cannot be read";
    return std::nullopt;
}

std::vector<fs::path> AssetFolderCandidates(const fs::path& binaryFolder) {
    // Without this, the joins below would give relative paths such as "assets", looked up in the
    // working directory.
    if (binaryFolder.empty()) return {};
    // Installed; a build folder anywhere (CMake links its assets/ to the checkout's); a build
    // folder inside the checkout.
    const fs::path up = binaryFolder.parent_path();
    return {up / "share/games/dustrun", binaryFolder / "assets", up / "assets"};
}

fs::path RunningBinaryFolder() {
    std::error_code ec;
    // Linux's link to the running executable; where it cannot be read, the empty result leaves
    // AssetFolderCandidates with nothing to offer.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path();
}

std::optional<fs::path> FindAssetFolder(const std::string& given, const fs::path& binaryFolder,
                                        std::ostream& err) {
    std::vector<fs::path> tried;
    // A mistyped folder name ends in the message below instead of quietly falling back to another
    // folder.
    if (!given.empty())
        tried.push_back(given);
    else
        tried = AssetFolderCandidates(binaryFolder);
    std::string report;
    for (const fs::path& folder : tried) {
        const auto problem = AssetFolderProblem(folder);
        if (!problem) return folder;
        report += "  " + folder.string() + ": " + *problem + "\n";
    }
    if (tried.empty()) report = "  (the game's own folder cannot be told on this system)\n";
    err << "dustrun: no assets folder (scenes, templates, configuration) found; tried:\n"
        << report
        << (given.empty() ? "name the folder with --assets DIR\n"
                          : "--assets names a folder holding build.json\n");
    return std::nullopt;
}

}  // namespace dustrun
