#pragma once
// Opening a web address (the store page) in the system's browser. The desktop backend installs
// the real opener, which hands the address to the system without a shell; headless, the request
// is only logged. Only plain http and https addresses are passed on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dustrun {

class UrlOpener {
  public:
    using Opener = std::function<bool(const std::string& url)>;

    // http:// or https:// followed by a host, with no spaces, quotes or control characters.
    static bool IsWebAddress(std::string_view url);

    void SetOpener(Opener opener) { opener_ = std::move(opener); }
    // False, logged, for an address that is not a web address or that the system refused.
    bool Open(const std::string& url);
    // Every address asked for, opened or not (for tests and scenarios).
    const std::vector<std::string>& requested() const { return requested_; }

  private:
    Opener opener_;
    std::vector<std::string> requested_;
};

}  // namespace dustrun
