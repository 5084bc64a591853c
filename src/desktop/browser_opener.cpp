#include "desktop/browser_opener.h"

#include <SDL.h>

#if defined(__linux__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;
#endif

namespace dustrun {

#if defined(__linux__)
namespace {

constexpr auto kVerdictWait = std::chrono::milliseconds(1500);  // xdg-open fails well within it
constexpr auto kPoll = std::chrono::milliseconds(20);

}  // namespace

bool OpenInBrowser(const std::string& url) {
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
    if (spawned != 0) return false;  // no xdg-open: nothing here opens web pages
    const auto until = std::chrono::steady_clock::now() + kVerdictWait;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(kPoll);
    }
    // Still starting a browser: collect it whenever it ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#else
bool OpenInBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
#endif

}  // namespace dustrun
