#pragma once
// The debug log: plain lines without levels. Captured so tests and scenarios can read them;
// echoed to stderr when asked (`--log`). Only the newest lines of a long session are kept.
#include <string>
#include <string_view>
#include <vector>

namespace dustrun {

class DebugLog {
  public:
    static void Write(std::string_view line);
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view fragment);
    static void Clear();
    static void SetEcho(bool echo);
};

}  // namespace dustrun
