/*
 * Replaces a file in one step by writing a temporary one and renaming it over the target. The
 * first errno is kept in err, and the sync and rename run only while it is zero.
 */
#include "platform/save/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dustrun {

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // In the target's own folder, because a rename is atomic only within one file system. mkstemp
    // fills in the X's in place, so temp then holds the real name.
    std::string temp = (folder / ".dustrun-tmp-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int err = 0;  // errno of the first failure
    while (!err && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write may take only part of the bytes; one that takes none counts as an I/O error,
            // or the loop could spin forever.
            err = n < 0 ? errno : EIO;
        } else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    // Closed even after a failure, so the descriptor does not leak.
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        error = "cannot write " + target.string() + ": " + std::strerror(err);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable by syncing the folder.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace dustrun
