#pragma once
// Opens a web address in the desktop's browser and says, on a later frame, whether that worked.
// SDL_OpenURL on Linux reports success as soon as it has forked, even with no browser there, so
// on Linux the address goes to xdg-open (as one argument, never through a shell) and its exit
// status counts: a failure (no browser, no desktop) shows within moments; still running after
// `wait` means a browser is starting. The launch returns at once; the verdict is asked for
// without blocking.
#include <chrono>
#include <string>

#include "platform/system/url_opener.h"

namespace dustrun {

inline constexpr std::chrono::milliseconds kBrowserVerdictWait{1500};  // xdg-open fails within it

UrlOpener::Verdict LaunchBrowser(const std::string& url,
                                 std::chrono::milliseconds wait = kBrowserVerdictWait);

}  // namespace dustrun
