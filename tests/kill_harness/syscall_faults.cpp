/*
 * Each wrapper asks Hit() before it makes the raw system call, so a kill leaves that call undone.
 * Arm() sets the state that Hit() and write() read, and the counts and times it resets stay
 * readable after Disarm(). The wrappers go through syscall() because calling the library name
 * would lead back into themselves.
 */
#include "syscall_faults.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>

namespace dustrun::killharness {
namespace {

bool armed = false;
CallKind armedKind = CallKind::Rename;
std::int64_t armedAt = 0;
Fault armedFault = Fault::None;
bool diskFull = false;
std::int64_t counts[kCallKinds] = {};
std::chrono::steady_clock::time_point armedTime, lastCall;

// SIGKILL cannot be caught, so no handler, destructor or buffer flush runs. The loop keeps the
// noreturn promise while the signal is on its way.
[[noreturn]] void Die() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

// What to do with this call: 0 go on, else the fault that hits it.
Fault Hit(CallKind kind) {
    if (!armed) return Fault::None;
    // Counted before the comparison, so numbering starts at 1: armed at 3, two calls pass and the
    // third is hit. Armed at 0, nothing matches and calls are only counted.
    const std::int64_t n = ++counts[static_cast<int>(kind)];
    lastCall = std::chrono::steady_clock::now();
    if (kind == armedKind && n == armedAt) return armedFault;
    return Fault::None;
}

}  // namespace

const char* KindName(CallKind kind) {
    switch (kind) {
        case CallKind::Rename:
            return "rename";
        case CallKind::Fsync:
            return "fsync";
        case CallKind::Unlink:
            return "unlink";
        case CallKind::Write:
            return "write";
    }
    return "?";
}

void Arm(CallKind kind, std::int64_t at, Fault fault) {
    for (auto& c : counts) c = 0;
    armedKind = kind;
    armedAt = at;
    armedFault = fault;
    diskFull = false;
    // Equal times make LastCallSeconds() return 0 until a counted call comes.
    armedTime = lastCall = std::chrono::steady_clock::now();
    armed = true;
}

void Disarm() {
    armed = false;
    diskFull = false;
}

std::int64_t Count(CallKind kind) { return counts[static_cast<int>(kind)]; }

double LastCallSeconds() { return std::chrono::duration<double>(lastCall - armedTime).count(); }

}  // namespace dustrun::killharness

using dustrun::killharness::CallKind;
using dustrun::killharness::Fault;
namespace kh = dustrun::killharness;

extern "C" {

int rename(const char* from, const char* to) {
    if (kh::Hit(CallKind::Rename) == Fault::Kill) kh::Die();
    return static_cast<int>(::syscall(SYS_rename, from, to));
}

int fsync(int fd) {
    if (kh::Hit(CallKind::Fsync) == Fault::Kill) kh::Die();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

int unlink(const char* path) {
    if (kh::Hit(CallKind::Unlink) == Fault::Kill) kh::Die();
    return static_cast<int>(::syscall(SYS_unlink, path));
}

ssize_t write(int fd, const void* data, size_t size) {
    // Only writes into files count: the game's log and pipes are not the disk.
    struct stat st {};
    // Testing armed first spares unarmed writes the fstat. A descriptor that fstat rejects goes
    // uncounted to the kernel, which reports the error.
    const bool file = kh::armed && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (file) {
        switch (kh::Hit(CallKind::Write)) {
            case Fault::Kill:
                kh::Die();
            case Fault::KillHalf:
                ::syscall(SYS_write, fd, data, size / 2);
                // The half rounds down: of 7 bytes 3 are written, of 1 byte none.
                kh::Die();
            case Fault::DiskFull:
                kh::diskFull = true;
                break;
            case Fault::None:
                break;
        }
        // Tested after the switch, so the write that fills the disk fails too, as do later ones
        // for which Hit() returns None.
        if (kh::diskFull) {
            errno = ENOSPC;
            return -1;
        }
    }
    return ::syscall(SYS_write, fd, data, size);
}

}  // extern "C"
