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
    if (rest.empty() || rest.front() == '/' || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>')
            return false;
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    requested_.push_back(url);
    if (!IsWebAddress(url)) {
        DebugLog::Write("not a web address, not opened: " + url);
        return false;
    }
    if (!opener_) {
        DebugLog::Write("open web address: " + url);
        return true;
    }
    bool ok = opener_(url);
    DebugLog::Write((ok ? "opened web address: " : "the system could not open: ") + url);
    return ok;
}

}  // namespace dustrun
