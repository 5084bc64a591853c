/*
 * Copies the profile's key files into a new sibling folder in stages: leftovers are cleared, a
 * free name is picked, each file is copied and synced, and only then does a rename give the folder
 * its final name. File system errors (ec) and sync errors (error) are tracked apart and merged at
 * the end, and either one stops the later steps.
 */
#include "menu/profile_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace dustrun {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kPartial = ".partial";

// errno of a failed sync, else 0.
int Sync(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is read before close, which may change it.
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

}  // namespace

std::optional<std::string> BackUpProfile(const SaveStore& save, const DateTime& now) {
    const std::vector<std::string> keys = save.Keys();
    if (keys.empty()) return std::nullopt;
    std::string stamp = now.ToIso().substr(0, 19);
    for (char& c : stamp)
        if (c == ':') c = '-';
    const fs::path folder = save.Folder();
    // A bare relative folder name has an empty parent, which directory_iterator could not open.
    const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
    const std::string base = folder.filename().string() + "-backup-";
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A separate code, so that a leftover that cannot be removed does not end the scan, which
        // stops on ec.
        std::error_code e;
        if (name.starts_with(base) && name.ends_with(kPartial) && it->is_directory(e) &&
            !it->is_symlink(e))
            fs::remove_all(it->path(), e);
    }
    ec.clear();
    fs::path backup = parent / (base + stamp);
    // A second backup with the same stamp gets "-2", then "-3"; a name whose partial folder exists
    // counts as taken.
    for (int n = 2;
         fs::exists(backup, ec) || fs::exists(backup.string() + std::string(kPartial), ec); ++n)
        backup = parent / (base + stamp + "-" + std::to_string(n));
    const fs::path partial = backup.string() + std::string(kPartial);

    int error = 0;
    fs::create_directory(partial, ec);
    for (const std::string& key : keys) {
        if (ec || error) break;
        fs::copy_file(folder / key, partial / key, fs::copy_options::overwrite_existing, ec);
        if (!ec) error = Sync(partial / key, false);
    }
    // Whole and on the disk before its name says so, and before the reset begins.
    if (!ec && !error) error = Sync(partial, true);
    if (!ec && !error) fs::rename(partial, backup, ec);
    if (!ec && !error) error = Sync(parent, true);
    if (ec && !error) error = ec.value();
    if (error) {
        // Its own code keeps a failed clean-up from replacing the error being reported.
        std::error_code e;
        fs::remove_all(partial, e);
        const SaveFailure failure{{}, {}, error};
        DebugLog::Write("could not back up the profile to " + backup.string() + ": " +
                        std::error_code(error, std::generic_category()).message() +
                        "; the old profile is kept");
        return "the backup of the old profile failed (" + SaveFailureReason(failure) + ")";
    }
    DebugLog::Write("profile backed up to " + backup.string() + " before it is created afresh");
    return std::nullopt;
}

}  // namespace dustrun
