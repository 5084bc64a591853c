/*
 * Synthesises the game's clips on demand and keeps them in one cache for the whole process. A name
 * is looked up first in the fixed catalogue, whose index selects the slot in the cache's parallel
 * vectors, and otherwise among the clips added by code. Get and SynthesizeAll claim an empty slot
 * by marking it under the mutex, synthesise with the mutex released, then fill the slot and wake
 * the waiters. Outline never synthesises: it answers from the lengths in the catalogue. The codec
 * uses the same lookup to reject unknown names in loaded data.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/synth_clips.h"
#include "platform/audio/synth_dsp.h"
#include "platform/core/beside.h"
#include "platform/core/kept_heap.h"

namespace dustrun {
namespace {

struct Entry {
    std::string_view name;
    // Must equal the size of the vector `make` returns. Outlines take their length from it and the
    // mixer keeps time by it, so a mismatch would move the end or loop point once the made clip
    // takes over.
    std::size_t frames;  // what `make` returns, known without making it
    std::vector<float> (*make)();
};

// The position in this table is the slot index in Cache and the order of Names.
const std::vector<Entry>& Catalogue() {
    static const std::vector<Entry> entries = {
        {clips::kMenuMusic, 886154, &synth::MenuMusic},
        {clips::kRaceMusic, 667826, &synth::RaceMusic},
        {clips::kFreeroamMusic, 1001739, &synth::FreeroamMusic},
        {clips::kClick, 2160, &synth::Click},
        {clips::kCoin, 38400, &synth::Coin},
        {clips::kEngineLowAccel, 72000, [] { return synth::EngineLoop(false, true); }},
        {clips::kEngineLowDecel, 72000, [] { return synth::EngineLoop(false, false); }},
        {clips::kEngineHighAccel, 72072, [] { return synth::EngineLoop(true, true); }},
        {clips::kEngineHighDecel, 72072, [] { return synth::EngineLoop(true, false); }},
        {clips::kSkid, 57600, &synth::Skid},
        {clips::kBackfire, 19200, &synth::Backfire},
        {clips::kCrash, 72000, &synth::Crash},
        {clips::kSplash, 52800, &synth::Splash},
    };
    return entries;
}

// One slot per catalogue entry; a slot is filled once and never changes after. A slot being
// made is marked, and whoever wants it meanwhile waits for it rather than making it again.
struct Cache {
    std::mutex mutex;
    std::condition_variable made;
    // Nonzero from the moment a slot is claimed until MakeInto has filled it; read and written
    // only under the mutex.
    std::vector<char> making = std::vector<char>(Catalogue().size());
    // Held by pointer so that clips already handed out stay put when the vector grows.
    std::vector<std::unique_ptr<AudioClip>> added;
    std::vector<std::unique_ptr<AudioClip>> clips =
        std::vector<std::unique_ptr<AudioClip>>(Catalogue().size());
    // Kept apart from `clips` so that an outline pointer handed out earlier stays valid after the
    // full clip is made.
    std::vector<std::unique_ptr<AudioClip>> outlines =
        std::vector<std::unique_ptr<AudioClip>>(Catalogue().size());
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

int IndexOf(std::string_view name) {
    const auto& c = Catalogue();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].name == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<AudioClip> Make(int index) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(Catalogue()[index].name);
    clip->sampleRate = synth::kRate;
    clip->samples = Catalogue()[index].make();
    clip->frames = clip->samples.size();
    return clip;
}

// Makes slot `index` outside the lock (it was marked as being made under it) and fills it.
void MakeInto(Cache& cache, int index) {
    std::unique_ptr<AudioClip> clip = Make(index);
    std::lock_guard lock(cache.mutex);
    // The slot is filled and its mark cleared under one lock, so a waiter that sees the mark gone
    // finds the clip. Waiters for different slots share one condition variable, hence notify_all.
    cache.clips[static_cast<std::size_t>(index)] = std::move(clip);
    cache.making[static_cast<std::size_t>(index)] = 0;
    cache.made.notify_all();
}

}  // namespace

const std::vector<std::string_view>& ClipLibrary::Names() {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Entry& e : Catalogue()) n.push_back(e.name);
        return n;
    }();
    return names;
}

namespace {
// The caller must hold cache.mutex, since Add may grow the list from another thread.
const AudioClip* FindAdded(Cache& cache, std::string_view name) {
    for (const auto& c : cache.added)
        if (c->name == name) return c.get();
    return nullptr;
}
}  // namespace

bool ClipLibrary::Known(std::string_view name) {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    // The catalogue never changes once built, so searching it needs no lock; only the added clips
    // do.
    if (IndexOf(name) >= 0) return true;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return FindAdded(cache, name) != nullptr;
}

const AudioClip* ClipLibrary::Get(std::string_view name) {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    int i = IndexOf(name);
    Cache& cache = TheCache();
    std::unique_lock lock(cache.mutex);
    if (i < 0) return FindAdded(cache, name);
    // The wait releases the mutex, which lets the thread making this clip store it.
    cache.made.wait(lock, [&] { return !cache.making[static_cast<std::size_t>(i)]; });
    // Still empty after the wait means nobody has claimed the slot, so this caller does, before
    // letting go of the lock. Synthesis then runs unlocked and other clips stay available
    // meanwhile.
    if (!cache.clips[i]) {
        cache.making[static_cast<std::size_t>(i)] = 1;
        lock.unlock();
        MakeInto(cache, i);
        lock.lock();
    }
    return cache.clips[i].get();
}

const AudioClip* ClipLibrary::Outline(std::string_view name) {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    int i = IndexOf(name);
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (i < 0) return FindAdded(cache, name);
    // A clip still being made has an empty slot here, so the caller gets the outline at once
    // instead of waiting.
    if (cache.clips[i]) return cache.clips[i].get();
    if (!cache.outlines[i]) {
        auto clip = std::make_unique<AudioClip>();
        clip->name = std::string(Catalogue()[i].name);
        clip->sampleRate = synth::kRate;
        clip->frames = Catalogue()[i].frames;
        cache.outlines[i] = std::move(clip);
    }
    return cache.outlines[i].get();
}

const AudioClip* ClipLibrary::Add(std::string name, std::vector<float> samples, int sampleRate) {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    if (IndexOf(name) >= 0) return nullptr;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // The check and the insertion share one lock, so two threads adding the same name cannot both
    // succeed.
    if (FindAdded(cache, name)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(1, sampleRate);
    clip->samples = std::move(samples);
    clip->frames = clip->samples.size();
    cache.added.push_back(std::move(clip));
    return cache.added.back().get();
}

double ClipLibrary::SynthesizeAll() {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    auto t0 = std::chrono::steady_clock::now();
    Cache& cache = TheCache();
    std::vector<Beside> workers;
    for (std::size_t i = 0; i < Catalogue().size(); ++i) {
        {
            std::lock_guard lock(cache.mutex);
            if (cache.clips[i] || cache.making[i]) continue;
            // Claiming before the worker starts makes a concurrent Get for this clip wait instead
            // of synthesising a second copy.
            cache.making[i] = 1;
        }
        // The index is captured by value because the loop moves on while the worker runs.
        workers.emplace_back([&cache, i] { MakeInto(cache, static_cast<int>(i)); });
    }
    workers.clear();  // joins them
    {
        // A clip someone else was making when this began is waited for too.
        std::unique_lock lock(cache.mutex);
        cache.made.wait(lock, [&] {
            return std::none_of(cache.making.begin(), cache.making.end(), [](char m) { return m; });
        });
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

AudioClip ClipLibrary::Synthesize(std::string_view name) {
    KeptHeap::Outside outside;  // the clips are shared by every engine
    int i = IndexOf(name);
    // An unknown name yields a clip with no frames, not an error.
    if (i < 0) return AudioClip{std::string(name), synth::kRate, 0, {}};
    return std::move(*Make(i));
}

namespace codec {
void Codec<ClipName>::Read(const Json& v, ClipName& out, LoadContext&) {
    if (!v.is_string()) Fail("expected a clip name");
    std::string name = v.get<std::string>();
    // An empty name is accepted and means no clip. A clip made by code must be added before data
    // naming it is read; it passes this check, though the message lists only catalogue names.
    if (!name.empty() && !ClipLibrary::Known(name)) {
        std::string known;
        for (std::string_view n : ClipLibrary::Names())
            known += (known.empty() ? "" : ", ") + std::string(n);
        Fail("unknown sound clip \"" + name + "\" (known: " + known + ")");
    }
    out.name = std::move(name);
}
}  // namespace codec

}  // namespace dustrun
