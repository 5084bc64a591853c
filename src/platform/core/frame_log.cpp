/*
 * Keeps the frames pushed to it in run order, picks out those over a time limit and words each as
 * one line. Part times carry no names of their own: position i in a frame's parts belongs to name
 * i given to the constructor, so both must keep the same order. Slower hands out copies of the
 * entries, which Describe then reads together with the names.
 */
#include "platform/core/frame_log.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>

namespace dustrun {

FrameLog::FrameLog(std::vector<std::string> partNames) : names_(std::move(partNames)) {
    if (names_.size() > static_cast<std::size_t>(FrameEntry::kMaxParts))
        throw std::invalid_argument("frame log: more parts than a frame keeps");
    frames_.reserve(1 << 15);  // 9 minutes at 60 fps before the list grows
}

int FrameLog::PartIndex(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::vector<SlowFrame> FrameLog::Slower(double limit, int loadPart) const {
    std::vector<SlowFrame> out;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const FrameEntry& e = frames_[i];
        // Strictly longer: a frame of exactly `limit` is left out, and so is one whose time is
        // NaN.
        if (!(e.seconds > limit)) continue;
        SlowFrame s;
        s.index = static_cast<int>(i);
        s.entry = e;
        // Either sign is enough: a frame not flagged as loading still counts when its load part
        // took any time.
        s.loading =
            e.loading || (loadPart >= 0 && e.parts[static_cast<std::size_t>(loadPart)] > 0.0f);
        out.push_back(s);
    }
    return out;
}

std::string FrameLog::Describe(const SlowFrame& slow, double shown) const {
    const FrameEntry& e = slow.entry;
    char head[160];
    std::snprintf(head, sizeof head, "frame %d at %.2f s (scene %.2f s, %s): %.1f ms", slow.index,
                  e.at, e.sceneTime, slow.loading ? "loading" : "play", e.seconds * 1e3);
    std::string out = head;
    std::vector<int> order(names_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than times so each time keeps its name; equal times stay in the
    // caller's order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return e.parts[static_cast<std::size_t>(a)] > e.parts[static_cast<std::size_t>(b)];
    });
    const char* sep = ": ";
    for (int i : order) {
        const float t = e.parts[static_cast<std::size_t>(i)];
        // The order is longest first, so all the remaining parts are below `shown` too.
        if (t < shown) break;
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.1f", sep,
                      names_[static_cast<std::size_t>(i)].c_str(), t * 1e3);
        out += part;
        sep = ", ";
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, "; %d physics step%s, %d made on first use", e.steps,
                  e.steps == 1 ? "" : "s", e.firstUses);
    return out + tail;
}

}  // namespace dustrun
