#pragma once
// The save store's file handling: reading a key's file safely, writing whole files, temporary
// files, the folder lock and syncing the folder. Internal to the store.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dustrun::savefiles {

std::string ErrnoText(int err);
// The key quoted for log lines, with anything unprintable escaped.
std::string Quoted(std::string_view key);

enum class ReadResult { Ok, Missing, Failed };

// The file a key names: the entry itself, or the target of a symlink that stays in the folder.
// Nullopt, with the reason, for a symlink that leads anywhere else (or nowhere).
std::optional<std::filesystem::path> KeyPath(const std::filesystem::path& folder,
                                             std::string_view key, std::string& error);
// Reads a regular file of at most `cap` bytes; symlinks are not followed.
ReadResult ReadCapped(const std::filesystem::path& path, std::size_t cap, std::string& out,
                      std::string& error);

bool WriteAll(int fd, std::string_view text);

// A temporary file next to the key files, created exclusively while the folder lock is held.
// `error` holds errno after a failure.
struct TempFile {
    int fd = -1;
    std::string path;
    int error = 0;

    TempFile() = default;
    TempFile(TempFile&& o) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile();  // closes; removes the file unless it was renamed

    static TempFile Create(const std::filesystem::path& folder);
    // The whole text, synced to the disk when `sync`.
    bool Write(std::string_view text, bool sync);
    bool RenameTo(const std::filesystem::path& target);

  private:
    bool renamed_ = false;
};

// An exclusive lock on the folder, held by every writer of the folder (in any process) while
// it writes: the journal is read, merged and replaced by one writer at a time, and the clean-up
// at open never meets a temporary file in the middle of being made.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool ok() const { return fd_ >= 0; }
    int error() const { return error_; }
    // Makes the folder's entries (renames, removals) durable; errno on failure, else 0.
    int Sync() const;

  private:
    int fd_ = -1;
    int error_ = 0;
};

// Removes the store's temporary files that no writer holds any more (left by a process that
// died mid-save). Call with the folder lock held.
void RemoveStrayTemps(const std::filesystem::path& folder);

}  // namespace dustrun::savefiles
