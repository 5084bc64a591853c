#pragma once
// A heap whose whole contents can be copied out and put back. An engine built inside one (its
// scenes, components, routines and the physics world, which all allocate through new or
// Bullet's allocator) is copied as a whole by copying the heap's pages: nothing has to know how
// to save itself, and putting the pages back puts every pointer back where it was. A replay keeps
// such copies to jump back without simulating from the start.
//
//   auto heap = KeptHeap::Make();          // null where the build cannot (the browser)
//   { KeptHeap::Inside in(heap.get()); engine = new Engine(...); }
//   { KeptHeap::Inside in(heap.get()); engine->Tick(dt); }     // every call into the engine
//
// What lives outside and changes while the engine runs must not take memory from the heap (a
// copy put back would forget it): process-wide registries, caches and logs allocate under
// KeptHeap::Outside. Plain globals the simulation writes are registered with KeepGlobal and are
// copied with the pages.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace dustrun {

class KeptHeap {
  public:
    static constexpr std::size_t kPageBytes = 4096;

    // Reserves the heap's address space (touched only as used); null where kept heaps do not
    // exist (a build without virtual memory to reserve) or the reservation failed.
    static std::unique_ptr<KeptHeap> Make();
    ~KeptHeap();
    KeptHeap(const KeptHeap&) = delete;
    KeptHeap& operator=(const KeptHeap&) = delete;

    // While one lives, new and delete on this thread use `heap` (none: the ordinary heap).
    class Inside {
      public:
        explicit Inside(KeptHeap* heap);
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

      private:
        KeptHeap* previous_;
    };
    // The ordinary heap again, inside an Inside: for what outlives the heap's copies.
    class Outside : public Inside {
      public:
        Outside() : Inside(nullptr) {}
    };

    // The bytes from the heap's start to the end of its highest block: what a copy must hold
    // (a whole number of pages).
    std::span<const std::byte> Used() const;
    // Puts back a copy of Used() taken earlier, one kPageBytes page per pointer. Nothing may run
    // inside the heap meanwhile.
    void PutBack(std::span<const std::byte* const> pages);
    std::size_t blocks() const;  // live allocations, for tests

    // Registers a plain global that the simulation writes, copied and put back with the heap.
    static void KeepGlobal(void* address, std::size_t bytes);
    // The registered globals' bytes, in registration order; and putting them back.
    static std::vector<std::byte> SaveGlobals();
    static void PutBackGlobals(std::span<const std::byte> bytes);

    struct Region;
    Region* region() const { return region_; }

  private:
    explicit KeptHeap(Region* region) : region_(region) {}
    Region* region_;
};

// The allocator behind new, delete and Bullet's allocations: the current thread's kept heap if
// it is inside one, else the ordinary heap. Freeing looks at the address, so a block goes back to
// where it came from whichever heap is current.
void* RoutedAllocate(std::size_t bytes);
void RoutedFree(void* block);

// Counts the allocations made through new while on (tests prove with it that a per-step path
// allocates nothing); turning it on zeroes the count.
void CountAllocations(bool on);
std::size_t AllocationsCounted();

}  // namespace dustrun
