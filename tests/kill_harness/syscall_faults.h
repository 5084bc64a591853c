#pragma once
// The harness's own rename, fsync, unlink and write, which stand in for the C library's in this
// program: once armed they count the calls of one kind and, at the chosen one, kill the process
// right before it (or half-way through a write), or from then on fail every write as a full disk
// does. Unarmed they only pass the call on.
#include <cstdint>

namespace dustrun::killharness {

enum class CallKind { Rename, Fsync, Unlink, Write };
inline constexpr int kCallKinds = 4;
const char* KindName(CallKind kind);

enum class Fault {
    None,      // count only
    Kill,      // SIGKILL before the call
    KillHalf,  // writes: half the bytes, then SIGKILL
    DiskFull,  // writes: this one and every later one fail with ENOSPC
};

void Arm(CallKind kind, std::int64_t at, Fault fault);
void Disarm();
// Calls of each kind since Arm, and when the last one came (seconds after Arm).
std::int64_t Count(CallKind kind);
double LastCallSeconds();

}  // namespace dustrun::killharness
