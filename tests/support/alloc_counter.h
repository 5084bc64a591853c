#pragma once
// Counts heap allocations made through operator new between Start() and Stop(), so a test can
// prove that a per-step path allocates nothing. The game's own allocator router counts them.
#include <cstddef>

namespace dustrun::test {

class AllocCounter {
  public:
    // Zeroes the count and starts counting.
    static void Start();
    static void Stop();
    // Allocations seen while counting.
    static std::size_t Count();
};

// Counts over its lifetime: { AllocScope s; work(); EXPECT_EQ(s.count(), 0u); }
class AllocScope {
  public:
    AllocScope() { AllocCounter::Start(); }
    ~AllocScope() { AllocCounter::Stop(); }
    AllocScope(const AllocScope&) = delete;
    AllocScope& operator=(const AllocScope&) = delete;
    std::size_t count() const { return AllocCounter::Count(); }
};

}  // namespace dustrun::test
