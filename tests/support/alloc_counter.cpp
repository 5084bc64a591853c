/*
 * Forwards to the allocator's own counter and keeps no count here, so scopes share one.
 */
#include "support/alloc_counter.h"

#include "platform/core/kept_heap.h"

namespace dustrun::test {
void AllocCounter::Start() { CountAllocations(true); }
void AllocCounter::Stop() { CountAllocations(false); }
std::size_t AllocCounter::Count() { return AllocationsCounted(); }
}  // namespace dustrun::test
