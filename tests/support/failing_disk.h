#pragma once
// A profile folder on a disk that can be made full or read-only after the profile is written.
// Where the test may mount (root, as in CI) it is a small tmpfs in the test's own mount
// namespace, filled up or remounted read-only; elsewhere the writes are made to fail: the
// process's file-size limit is set to 0 (inherited by child processes), and for a user other
// than root a read-only folder is a folder without write permission.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dustrun::test {

class FailingDisk {
  public:
    enum class Kind { Full, ReadOnly };

    FailingDisk() {
        mount_ = dir_.path() / "disk";
        std::filesystem::create_directories(mount_);
        // DUSTRUN_TEST_NO_MOUNT=1 tries the fallback where mounting would work.
        const char* noMount = std::getenv("DUSTRUN_TEST_NO_MOUNT");
        mounted_ = !(noMount && *noMount == '1') && ::geteuid() == 0 && PrivateMounts() &&
                   ::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=512k,mode=0755") == 0;
        std::filesystem::create_directories(folder());
    }
    ~FailingDisk() {
        Mend();
        if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    std::filesystem::path folder() const { return mount_ / "profile"; }
    bool mounted() const { return mounted_; }

    // From now on every write fails; the reason a player is told, as the store words it.
    std::string Break(Kind kind) {
        kind_ = kind;
        broken_ = true;
        if (mounted_ && kind == Kind::Full) {
            // Fill every free page.
            const int fd = ::open((mount_ / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
            std::vector<char> block(4096, 'x');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
            return "the disk is full";
        }
        if (mounted_) {
            ::mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
            return "the save folder is read-only";
        }
        if (kind == Kind::ReadOnly && ::geteuid() != 0) {
            ::chmod(folder().c_str(), 0555);
            ::chmod(mount_.c_str(), 0555);
            return "the game may not write to the save folder";
        }
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
        rlimit none{0, oldLimit_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
        limited_ = true;
        return "the disk is full";
    }

    void Mend() {
        if (!broken_) return;
        broken_ = false;
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
            limited_ = false;
        }
        if (mounted_ && kind_ == Kind::Full) ::unlink((mount_ / "filler").c_str());
        if (mounted_ && kind_ == Kind::ReadOnly)
            ::mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT, "size=512k,mode=0755");
        if (!mounted_ && kind_ == Kind::ReadOnly) {
            ::chmod(mount_.c_str(), 0755);
            ::chmod(folder().c_str(), 0755);
        }
    }

  private:
    // Mounts made here stay in this process (and its children) and vanish with it.
    static bool PrivateMounts() {
        static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return ok;
    }

    TempDir dir_;
    std::filesystem::path mount_;
    bool mounted_ = false;
    bool broken_ = false;
    bool limited_ = false;
    Kind kind_ = Kind::Full;
    rlimit oldLimit_{};
};

}  // namespace dustrun::test
