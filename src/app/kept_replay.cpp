#include "app/kept_replay.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/replay_player.h"
#include "platform/engine/engine.h"
#include "platform/save/atomic_file.h"
#include "replay/replay_file.h"

namespace dustrun {
namespace {

// The profile's key files as they are now, by name.
std::vector<std::pair<std::string, std::string>> ReadProfile(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.emplace_back(entry.path().filename().string(), text.str());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::unique_ptr<KeptReplay> KeptReplay::Open(const ReplayRun& run,
                                             const std::filesystem::path& assets,
                                             const std::filesystem::path& profile, bool headless,
                                             std::string& error) {
    std::unique_ptr<KeptReplay> r(new KeptReplay());
    r->run_ = &run;
    r->profile_ = profile;
    if (!WriteReplayProfile(run, profile, error)) return nullptr;
    r->heap_ = KeptHeap::Make();
    {
        KeptHeap::Inside in(r->heap_.get());
        r->engine_ = new Engine(ReplayEngineConfig(run, assets, profile, headless));
        r->player_ = new ReplayPlayer(*r->engine_, run);
    }
    if (!r->Restart(error)) return nullptr;
    return r;
}

KeptReplay::~KeptReplay() {
    KeptHeap::Inside in(heap_.get());
    delete player_;
    delete engine_;
}

bool KeptReplay::Restart(std::string& error) {
    // The reason is written inside the heap; the caller gets a copy from outside it, which
    // outlives the heap (a replay that cannot start is gone before its reason is read).
    std::string why;
    bool ok;
    {
        KeptHeap::Inside in(heap_.get());
        ok = player_->Restart(why);
    }
    if (!ok) error = why;
    if (ok && heap_ && kept_.empty()) Keep();
    return ok;
}

std::size_t KeptReplay::keptBytes() const {
    std::size_t bytes = copies_.heldBytes();
    for (const Kept& k : kept_) {
        bytes += k.globals.size();
        for (const auto& [name, text] : k.profile) bytes += name.size() + text.size();
    }
    return bytes;
}

void KeptReplay::Keep() {
    KeptHeap::Outside outside;  // the kept states are not the simulation's
    const auto start = std::chrono::steady_clock::now();
    Kept k;
    k.time = player_->time();
    k.frame = player_->frame();
    k.copy = copies_.Take(*heap_);
    k.globals = KeptHeap::SaveGlobals();
    k.profile = ReadProfile(profile_);
    k.mark = mark;
    kept_.push_back(std::move(k));
    while (keptStates() > 1 && keptBytes() > budgetBytes) Thin();
    keepingSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void KeptReplay::Thin() {
    // Keeps the first and every other one after it; jumps then simulate up to twice as far.
    std::vector<Kept> kept;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (i % 2 == 0)
            kept.push_back(std::move(kept_[i]));
        else
            copies_.Drop(kept_[i].copy);
    }
    kept_ = std::move(kept);
    keepEvery_ *= 2.0;
}

void KeptReplay::PutBack(const Kept& k) {
    KeptHeap::Outside outside;
    copies_.PutBack(k.copy, *heap_);
    KeptHeap::PutBackGlobals(k.globals);
    // The level reads its keys from the files: they go back as they were, the others away.
    const auto now = ReadProfile(profile_);
    std::error_code ec;
    for (const auto& [name, text] : now)
        if (!std::binary_search(k.profile.begin(), k.profile.end(), std::pair{name, text}))
            std::filesystem::remove(profile_ / name, ec);
    std::string error;
    for (const auto& file : k.profile)
        if (!std::binary_search(now.begin(), now.end(), file))
            WriteFileAtomically(profile_ / file.first, file.second, error);
    markAtSeek_ = k.mark;
}

bool KeptReplay::PlayFrame() {
    bool played;
    {
        KeptHeap::Inside in(heap_.get());
        played = player_->PlayFrame();
    }
    if (played && heap_ && !player_->done() && !kept_.empty() &&
        player_->time() >= kept_.back().time + keepEvery_)
        Keep();
    return played;
}

bool KeptReplay::Seek(double time, std::string& error) {
    KeptHeap::Outside outside;
    markAtSeek_ = mark;
    const bool back = player_->done() ? time < player_->duration() : time < player_->time();
    if (!heap_) {
        if (back) {
            if (!Restart(error)) return false;
            markAtSeek_ = 0;
        }
    } else {
        // The newest kept state before the time: the frames after it up to the time are what a
        // straight run plays from there, so it ends on the same frame.
        const Kept* from = &kept_.front();
        for (const Kept& k : kept_)
            if (k.time < time) from = &k;
        if (back || from->frame > player_->frame()) PutBack(*from);
    }
    while (!player_->done() && player_->time() < time)
        if (!PlayFrame()) break;
    return true;
}

}  // namespace dustrun
