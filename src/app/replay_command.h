#pragma once
// `dustrun replay FILE --headless [--json]`: plays a recorded run again by re-simulating it,
// prints the events `dustrun race` prints, then "replay verified" when every keyframe is within
// 1 mm and the result is the same, or "replay diverged at T s: car K off by D m" (exit code 1).
// A file of another build says so; when it diverges the rest is the recorded keyframes (exit 0:
// another build may play differently). An unreadable file is exit code 2.
#include <filesystem>
#include <iosfwd>

namespace dustrun {

struct ReplayOptions {
    std::filesystem::path file;
    std::filesystem::path assets;
    bool json = false;
};

int RunReplayHeadless(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace dustrun
