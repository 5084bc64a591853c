#include "desktop/browser_opener.h"

#include <SDL.h>

#include <optional>

#if defined(__linux__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>

extern char** environ;
#endif

namespace dustrun {

#if defined(__linux__)
UrlOpener::Verdict LaunchBrowser(const std::string& url, std::chrono::milliseconds wait) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Its complaints about missing browsers are not the game's log.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    // No xdg-open: nothing here opens web pages.
    if (spawned != 0) return [] { return std::optional<bool>(false); };
    const auto until = std::chrono::steady_clock::now() + wait;
    // Once decided the child is no longer ours to ask (it may have been collected).
    auto decided = std::make_shared<std::optional<bool>>();
    return [pid, until, decided]() -> std::optional<bool> {
        if (*decided) return *decided;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            *decided = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        else if (std::chrono::steady_clock::now() >= until) {
            // Still starting a browser: collect it whenever it ends.
            std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
            *decided = true;
        }
        return *decided;
    };
}
#else
UrlOpener::Verdict LaunchBrowser(const std::string& url, std::chrono::milliseconds) {
    const bool opened = SDL_OpenURL(url.c_str()) == 0;
    return [opened] { return std::optional<bool>(opened); };
}
#endif

}  // namespace dustrun
