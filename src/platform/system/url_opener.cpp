/*
 * Screens web addresses and passes the accepted ones to a launcher whose answer may come later.
 * Open settles a request at once when the answer is known; otherwise it parks the request in
 * pending_, where Poll asks again until there is one. A request's callback runs at most once.
 */
#include "platform/system/url_opener.h"

#include "platform/core/log.h"

namespace dustrun {

bool UrlOpener::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    // The length limit counts the scheme too: 2048 bytes pass, 2049 do not. A slash right after
    // the scheme means there is no host.
    if (rest.empty() || rest.front() == '/' || url.size() > 2048) return false;
    // As unsigned values, bytes from 0x80 up pass the control character test; as negative chars
    // they would fail it.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>')
            return false;
    return true;
}

void UrlOpener::SetOpener(Opener opener) {
    if (!opener) {
        launcher_ = nullptr;
        return;
    }
    // The opener runs during the launch and its result is captured, so Open gets an answer on its
    // first ask and queues nothing.
    launcher_ = [opener = std::move(opener)](const std::string& url) -> Verdict {
        const bool opened = opener(url);
        return [opened] { return std::optional<bool>(opened); };
    };
}

void UrlOpener::Report(const std::string& url, bool opened, const Done& done) {
    DebugLog::Write((opened ? "opened web address: " : "the system could not open: ") + url);
    if (done) done(opened);
}

void UrlOpener::Open(const std::string& url, Done done) {
    requested_.push_back(url);
    if (!IsWebAddress(url)) {
        DebugLog::Write("not a web address, not opened: " + url);
        if (done) done(false);
        return;
    }
    if (!launcher_) {
        DebugLog::Write("open web address: " + url);
        if (done) done(true);
        return;
    }
    Verdict verdict = launcher_(url);
    // An empty verdict counts as a failure here, which keeps Poll from ever calling an empty
    // function.
    if (std::optional<bool> now = verdict ? verdict() : std::optional<bool>(false)) {
        Report(url, *now, done);
        return;
    }
    pending_.push_back({url, std::move(verdict), std::move(done)});
}

void UrlOpener::Poll() {
    for (std::size_t i = 0; i < pending_.size();) {
        std::optional<bool> v = pending_[i].verdict();
        if (!v) {
            // The index moves on only past undecided entries; after an erase the next entry has
            // slid into this slot.
            ++i;
            continue;
        }
        Pending p = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        Report(p.url, *v, p.done);  // may ask for another page: the list is settled first
    }
}

}  // namespace dustrun
