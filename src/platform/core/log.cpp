#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/kept_heap.h"

namespace dustrun {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = false;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

// A long session keeps only the newest lines; tests and scenarios read far fewer.
constexpr std::size_t kKeptLines = 20000;

void DebugLog::Write(std::string_view line) {
    KeptHeap::Outside outside;  // the log outlives any kept heap
    auto& s = State();
    if (s.lines.size() >= 2 * kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines);
    s.lines.emplace_back(line);
    if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
const std::vector<std::string>& DebugLog::Lines() { return State().lines; }
bool DebugLog::Contains(std::string_view fragment) {
    for (const auto& l : State().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void DebugLog::Clear() { State().lines.clear(); }
void DebugLog::SetEcho(bool echo) { State().echo = echo; }

}  // namespace dustrun
