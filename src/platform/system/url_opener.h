#pragma once
// Opening a web address (the store page) in the system's browser. The desktop backend installs
// the real opener, which hands the address to the system without a shell; headless, the request
// is only logged. Only plain http and https addresses are passed on.
//
// The system may take a while to say whether a browser took the page, so an opener answers with
// a verdict that the engine asks once a frame, on the game thread, until it is known: a frame is
// never held waiting for it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dustrun {

class UrlOpener {
  public:
    // Whether the page opened, or nothing while the system is still deciding.
    using Verdict = std::function<std::optional<bool>()>;
    // Starts opening the page and returns at once.
    using Launcher = std::function<Verdict(const std::string& url)>;
    using Opener = std::function<bool(const std::string& url)>;  // one that knows at once
    using Done = std::function<void(bool opened)>;

    // http:// or https:// followed by a host, with no spaces, quotes or control characters.
    static bool IsWebAddress(std::string_view url);

    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void SetOpener(Opener opener);
    // Asks for the page; `done` hears whether it opened, now or on a later frame's Poll. Not a
    // web address, or refused by the system: false, logged.
    void Open(const std::string& url, Done done);
    // Hands over the verdicts that have come in (the engine calls it once a frame).
    void Poll();
    bool deciding() const { return !pending_.empty(); }
    // Every address asked for, opened or not (for tests and scenarios).
    const std::vector<std::string>& requested() const { return requested_; }

  private:
    struct Pending {
        std::string url;
        Verdict verdict;
        Done done;
    };
    static void Report(const std::string& url, bool opened, const Done& done);

    Launcher launcher_;
    std::vector<Pending> pending_;
    std::vector<std::string> requested_;
};

}  // namespace dustrun
