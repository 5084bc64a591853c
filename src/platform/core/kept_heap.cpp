#include "platform/core/kept_heap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define DUSTRUN_KEPT_HEAPS 1
#endif

namespace dustrun {
namespace {

// The heap hands out blocks of 16 B to 32 KiB from spans of one size each, and longer blocks as
// whole runs of spans. Every byte of its bookkeeping lives at the start of the region itself, so
// a copy of the used bytes is a copy of the allocator too.
constexpr std::size_t kRegionBytes = std::size_t{4} << 30;  // address space reserved, not memory
constexpr std::size_t kSpanBytes = 64 * 1024;
constexpr std::size_t kSpans = kRegionBytes / kSpanBytes;
constexpr int kClasses = 12;  // 16 << class bytes
constexpr std::size_t kLargestSmall = std::size_t{16} << (kClasses - 1);
constexpr std::size_t kRunLists = 64;  // runs of 1..63 spans by length; [0] holds longer ones
constexpr std::uint32_t kRunBit = 0x80000000u;
constexpr std::size_t kMaxRegions = 8;
constexpr std::size_t kMaxGlobals = 16;

struct FreeBlock {
    FreeBlock* next;
};
struct FreeRun {
    FreeRun* next;
    std::uint32_t spans;
};

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

struct KeptHeap::Region {
    std::atomic<bool> busy{false};
    std::size_t top = 0;  // bytes from the region's start up to the end of the highest span
    std::size_t blocks = 0;
    FreeBlock* freeBlocks[kClasses] = {};
    std::byte* carve[kClasses] = {};  // the rest of each class's newest span
    std::byte* carveEnd[kClasses] = {};
    FreeRun* freeRuns[kRunLists] = {};
    // Per span: 0 free or inside a run, class + 1 for small blocks, kRunBit | length at a run's
    // first span.
    std::uint32_t spanKind[kSpans] = {};

    std::byte* base() { return reinterpret_cast<std::byte*>(this); }
    std::size_t SpanOf(const void* p) {
        return static_cast<std::size_t>(static_cast<const std::byte*>(p) - base()) / kSpanBytes;
    }

    void GiveRun(std::byte* s, std::uint32_t spans) {
        auto* f = reinterpret_cast<FreeRun*>(s);
        f->spans = spans;
        FreeRun*& list = freeRuns[spans < kRunLists ? spans : 0];
        f->next = list;
        list = f;
        spanKind[SpanOf(s)] = 0;
    }

    std::byte* TakeRun(std::uint32_t spans) {
        if (spans < kRunLists) {
            if (FreeRun* f = freeRuns[spans]) {
                freeRuns[spans] = f->next;
                return reinterpret_cast<std::byte*>(f);
            }
        } else {
            for (FreeRun** at = &freeRuns[0]; *at; at = &(*at)->next) {
                FreeRun* f = *at;
                if (f->spans < spans) continue;
                *at = f->next;
                auto* s = reinterpret_cast<std::byte*>(f);
                if (f->spans > spans) GiveRun(s + spans * kSpanBytes, f->spans - spans);
                return s;
            }
        }
        if (top + spans * kSpanBytes > kRegionBytes) return nullptr;
        std::byte* s = base() + top;
        top += spans * kSpanBytes;
        return s;
    }

    void* Allocate(std::size_t bytes, std::size_t align) {
        if (bytes == 0) bytes = 1;
        if (align > alignof(std::max_align_t)) bytes = bytes < align ? align : bytes;
        if (bytes <= kLargestSmall) {
            // Blocks are as aligned as they are long, spans more so.
            int c = 0;
            while ((std::size_t{16} << c) < bytes) ++c;
            if (FreeBlock* b = freeBlocks[c]) {
                freeBlocks[c] = b->next;
                ++blocks;
                return b;
            }
            if (carve[c] == carveEnd[c]) {
                std::byte* s = TakeRun(1);
                if (!s) return nullptr;
                spanKind[SpanOf(s)] = static_cast<std::uint32_t>(c + 1);
                carve[c] = s;
                carveEnd[c] = s + kSpanBytes;
            }
            void* p = carve[c];
            carve[c] += std::size_t{16} << c;
            ++blocks;
            return p;
        }
        if (align > kSpanBytes) return nullptr;
        const auto spans = static_cast<std::uint32_t>(RoundUp(bytes, kSpanBytes) / kSpanBytes);
        std::byte* s = TakeRun(spans);
        if (!s) return nullptr;
        spanKind[SpanOf(s)] = kRunBit | spans;
        ++blocks;
        return s;
    }

    void Free(void* p) {
        const std::uint32_t kind = spanKind[SpanOf(p)];
        if (kind == 0) std::abort();  // not a block of this heap: freed twice or never made here
        --blocks;
        if (kind & kRunBit) {
            GiveRun(static_cast<std::byte*>(p), kind & ~kRunBit);
            return;
        }
        auto* b = static_cast<FreeBlock*>(p);
        FreeBlock*& list = freeBlocks[kind - 1];
        b->next = list;
        list = b;
    }

    void Lock() {
        while (busy.exchange(true, std::memory_order_acquire)) {
        }
    }
    void Unlock() { busy.store(false, std::memory_order_release); }
};

namespace {

// Regions are never given back to the system while the process runs: a block that outlives its
// heap is then still recognised (and its free ignored) rather than handed to malloc's free.
struct Mapping {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<KeptHeap::Region*> live{nullptr};  // null once its heap is gone
};
Mapping gMappings[kMaxRegions];
std::atomic<std::size_t> gMappingCount{0};

thread_local KeptHeap* tCurrent = nullptr;
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gCounted{0};

struct Global {
    void* address;
    std::size_t bytes;
};
Global gGlobals[kMaxGlobals];
std::size_t gGlobalCount = 0;

// The mapping `p` lies in, or null for the ordinary heap.
Mapping* MappingOf(const void* p) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    const std::size_t n = gMappingCount.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uintptr_t b = gMappings[i].begin.load(std::memory_order_relaxed);
        if (a >= b && a < b + kRegionBytes) return &gMappings[i];
    }
    return nullptr;
}

void* AllocateOrdinary(std::size_t bytes, std::size_t align) {
    if (bytes == 0) bytes = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(bytes);
    return std::aligned_alloc(align, RoundUp(bytes, align));
}

void* AllocateRouted(std::size_t bytes, std::size_t align) {
    if (gCounting.load(std::memory_order_relaxed)) gCounted.fetch_add(1, std::memory_order_relaxed);
    if (KeptHeap* h = tCurrent) {
        KeptHeap::Region& r = *h->region();
        r.Lock();
        void* p = r.Allocate(bytes, align);
        r.Unlock();
        return p;
    }
    return AllocateOrdinary(bytes, align);
}

void FreeRouted(void* p) {
    if (!p) return;
    if (Mapping* m = MappingOf(p)) {
        if (KeptHeap::Region* r = m->live.load(std::memory_order_acquire)) {
            r->Lock();
            r->Free(p);
            r->Unlock();
        }
        return;
    }
    std::free(p);
}

#ifdef DUSTRUN_KEPT_HEAPS
void* NewOrThrow(std::size_t bytes, std::size_t align) {
    if (void* p = AllocateRouted(bytes, align)) return p;
    throw std::bad_alloc();
}
#endif

}  // namespace

void* RoutedAllocate(std::size_t bytes) { return AllocateRouted(bytes, 16); }
void RoutedFree(void* block) { FreeRouted(block); }

void CountAllocations(bool on) {
    if (on) gCounted.store(0, std::memory_order_relaxed);
    gCounting.store(on, std::memory_order_relaxed);
}
std::size_t AllocationsCounted() { return gCounted.load(std::memory_order_relaxed); }

std::unique_ptr<KeptHeap> KeptHeap::Make() {
#ifdef DUSTRUN_KEPT_HEAPS
    void* at = nullptr;
    Mapping* slot = nullptr;
    for (std::size_t i = 0; i < gMappingCount.load() && !slot; ++i)
        if (!gMappings[i].live.load()) slot = &gMappings[i];
    if (slot) {
        at = reinterpret_cast<void*>(slot->begin.load());
        if (mprotect(at, kRegionBytes, PROT_READ | PROT_WRITE) != 0) return nullptr;
    } else {
        if (gMappingCount.load() == kMaxRegions) return nullptr;
        at = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (at == MAP_FAILED) return nullptr;
        slot = &gMappings[gMappingCount.load()];
        slot->begin.store(reinterpret_cast<std::uintptr_t>(at));
        gMappingCount.fetch_add(1, std::memory_order_release);
    }
    auto* region = new (at) Region();
    region->top = RoundUp(sizeof(Region), kSpanBytes);
    slot->live.store(region, std::memory_order_release);
    return std::unique_ptr<KeptHeap>(new KeptHeap(region));
#else
    return nullptr;
#endif
}

KeptHeap::~KeptHeap() {
#ifdef DUSTRUN_KEPT_HEAPS
    if (Mapping* m = MappingOf(region_)) m->live.store(nullptr, std::memory_order_release);
    // The memory goes back; the addresses stay reserved, and touching them faults.
    madvise(region_, kRegionBytes, MADV_DONTNEED);
    mprotect(region_, kRegionBytes, PROT_NONE);
#endif
}

KeptHeap::Inside::Inside(KeptHeap* heap) : previous_(tCurrent) { tCurrent = heap; }
KeptHeap::Inside::~Inside() { tCurrent = previous_; }

std::span<const std::byte> KeptHeap::Used() const { return {region_->base(), region_->top}; }

void KeptHeap::PutBack(std::span<const std::byte* const> pages) {
    const std::size_t before = region_->top;
    std::byte* to = region_->base();
    for (const std::byte* page : pages) {
        std::memcpy(to, page, kPageBytes);
        to += kPageBytes;
    }
    const std::size_t after = pages.size() * kPageBytes;
#ifdef DUSTRUN_KEPT_HEAPS
    // Spans used since the copy was taken are free again: their memory goes back.
    if (before > after) madvise(region_->base() + after, before - after, MADV_DONTNEED);
#else
    (void)before;
    (void)after;
#endif
}

std::size_t KeptHeap::blocks() const { return region_->blocks; }

void KeptHeap::KeepGlobal(void* address, std::size_t bytes) {
    if (gGlobalCount == kMaxGlobals) std::abort();  // raise kMaxGlobals
    gGlobals[gGlobalCount++] = {address, bytes};
}

std::vector<std::byte> KeptHeap::SaveGlobals() {
    std::vector<std::byte> out;
    for (std::size_t i = 0; i < gGlobalCount; ++i) {
        const auto* p = static_cast<const std::byte*>(gGlobals[i].address);
        out.insert(out.end(), p, p + gGlobals[i].bytes);
    }
    return out;
}

void KeptHeap::PutBackGlobals(std::span<const std::byte> bytes) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < gGlobalCount && at + gGlobals[i].bytes <= bytes.size(); ++i) {
        std::memcpy(gGlobals[i].address, bytes.data() + at, gGlobals[i].bytes);
        at += gGlobals[i].bytes;
    }
}

}  // namespace dustrun

// Every new and delete of the program goes through the router. Where kept heaps do not exist
// the router is the ordinary heap, so the standard operators are left alone.
#ifdef DUSTRUN_KEPT_HEAPS
void* operator new(std::size_t n) { return dustrun::NewOrThrow(n, 16); }
void* operator new[](std::size_t n) { return dustrun::NewOrThrow(n, 16); }
void* operator new(std::size_t n, std::align_val_t a) {
    return dustrun::NewOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return dustrun::NewOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return dustrun::AllocateRouted(n, 16);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return dustrun::AllocateRouted(n, 16);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return dustrun::AllocateRouted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return dustrun::AllocateRouted(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { dustrun::FreeRouted(p); }
void operator delete[](void* p) noexcept { dustrun::FreeRouted(p); }
void operator delete(void* p, std::size_t) noexcept { dustrun::FreeRouted(p); }
void operator delete[](void* p, std::size_t) noexcept { dustrun::FreeRouted(p); }
void operator delete(void* p, std::align_val_t) noexcept { dustrun::FreeRouted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { dustrun::FreeRouted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { dustrun::FreeRouted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { dustrun::FreeRouted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { dustrun::FreeRouted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { dustrun::FreeRouted(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    dustrun::FreeRouted(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    dustrun::FreeRouted(p);
}
#endif
