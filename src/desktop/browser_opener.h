#pragma once
// Opens a web address in the desktop's browser and says whether that worked. SDL_OpenURL on
// Linux reports success as soon as it has forked, even with no browser there, so on Linux the
// address goes to xdg-open (as one argument, never through a shell) and its exit status counts:
// a failure (no browser, no desktop) shows within moments; still running after a short wait
// means a browser is starting.
#include <string>

namespace dustrun {

bool OpenInBrowser(const std::string& url);

}  // namespace dustrun
