/*
 * Does the POSIX file work beneath the store. For a load, KeyPath resolves a key to a file and
 * ReadCapped reads it within a size limit. For a write, the caller takes a FolderLock, fills a
 * TempFile, renames it over its target and calls FolderLock::Sync to make the rename durable.
 * Failures travel back as errno values or reason strings, which the caller logs.
 */
#include "platform/save/save_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/log.h"
#include "platform/save/browser_persist.h"
#include "platform/save/json_text.h"
#include "platform/save/save_store.h"

namespace dustrun::savefiles {
namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string Quoted(std::string_view key) {
    if (auto json = DumpCompactJson(nlohmann::json(std::string(key)))) {
        std::string out;
        for (const char c : *json) {
            // JSON does not require DEL to be escaped, so it is replaced here to keep it out of
            // the log.
            if (c == 0x7F) {
                out += "\\u007f";
            } else {
                out += c;
            }
        }
        return out;
    }
    // Not UTF-8: escape every byte outside printable ASCII.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        // The quote and the backslash are escaped too, so an escape cannot be mistaken for the
        // key's own text. Byte 0xE9 has the halves 0xE and 9 and comes out as \xe9.
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::optional<fs::path> KeyPath(const fs::path& folder, std::string_view key, std::string& error) {
    fs::path path = folder / fs::path(key);
    std::error_code ec;
    // An entry that does not exist is not a symlink either, so its path is returned and ReadCapped
    // reports it as Missing.
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::canonical(path, ec);
    if (ec) {
        error = "a symlink to nothing readable: " + ec.message();
        return std::nullopt;
    }
    fs::path home = fs::canonical(folder, ec);
    // Both sides are canonical, so a save folder that is itself reached through a symlink still
    // matches. A target in a subfolder is refused as well.
    if (ec || target.parent_path() != home) {
        error = "a symlink out of the save folder";
        return std::nullopt;
    }
    // The resolved target is returned, not the link, because ReadCapped refuses to open a symlink.
    return target;
}

ReadResult ReadCapped(const fs::path& path, std::size_t cap, std::string& out, std::string& error) {
    // Without O_NONBLOCK a FIFO would block the open until a writer came; without O_NOFOLLOW a
    // link swapped in after the caller's check would be followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = errno == ELOOP ? "a symlink out of the save folder" : ErrnoText(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    // The check is made on the open descriptor, so the file checked is the file read. A folder can
    // be opened read-only and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    const auto tooLarge = [&] {
        error = "larger than " + std::to_string(cap) + " bytes";
        ::close(fd);
        return ReadResult::Failed;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > cap) return tooLarge();
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            // The file may grow while it is read.
            if (out.size() > cap) return tooLarge();
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // Taken before the close, which may change errno. On failure `out` can hold part of
            // the file, so it counts only with Ok.
            error = ErrnoText(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
        // last 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

TempFile::TempFile(TempFile&& o) noexcept
    : fd(o.fd), path(std::move(o.path)), error(o.error), renamed_(o.renamed_) {
    // With fd at -1 the moved-from object's destructor does nothing; otherwise it would delete and
    // close the file the new object now owns.
    o.fd = -1;
    o.path.clear();
}

TempFile::~TempFile() {
    if (fd < 0) return;
    if (!renamed_) ::unlink(path.c_str());
    ::close(fd);  // also drops the lock
}

TempFile TempFile::Create(const fs::path& folder) {
    TempFile t;
    t.path = (folder / (std::string(SaveStore::kTempPrefix) + "XXXXXX")).string();
    // mkostemp puts the chosen name over the X characters in `path` itself, which RenameTo and the
    // destructor use later.
    t.fd = ::mkostemp(t.path.data(), O_CLOEXEC);
    if (t.fd < 0) t.error = errno;
    return t;
}

bool TempFile::Write(std::string_view text, bool sync) {
    // fsync runs only after the whole text is written, so errno belongs to whichever step failed.
    if (!WriteAll(fd, text) || (sync && ::fsync(fd) != 0)) {
        error = errno;
        return false;
    }
    return true;
}

bool TempFile::RenameTo(const fs::path& target) {
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = errno;
        return false;
    }
    // Keeps the destructor from unlinking the old temporary name, which `path` still holds.
    renamed_ = true;
    return true;
}

FolderLock::FolderLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // Waits until the current holder lets go. The lock belongs to this open of the folder, so a
    // second FolderLock on the same folder in the same thread would wait forever for the first.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

int FolderLock::Sync() const {
    // The result is fixed before PersistProfileFolder runs, so that call cannot disturb errno; it
    // runs even when fsync fails.
    const int result = ::fsync(fd_) == 0 ? 0 : errno;
    PersistProfileFolder();
    return result;
}

void RemoveStrayTemps(const fs::path& folder) {
    // Every live writer of this build holds the folder lock, which the caller has, so its
    // temporary files are all stray; one that is locked on its own belongs to some other writer
    // (an older build locked its files) and stays.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e;
        if (!name.starts_with(SaveStore::kTempPrefix) || !it->is_regular_file(e) ||
            it->is_symlink(e))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // The name could have been given to another file between the open and the lock. The file
        // is removed only if the name still leads to the inode that was locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(it->path().c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            ::unlink(it->path().c_str());
            DebugLog::Write("save store removed the stale temporary file " + name);
        }
        ::close(fd);
    }
}

}  // namespace dustrun::savefiles
