#pragma once
// Copies of a kept heap, page by page. A page equal to the same page of the copy taken before
// (or all zero) is shared, so a copy costs about what changed since the last one. Pages are
// held in slabs of kSlabPages, allocated only when a copy needs more than the free ones.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/kept_heap.h"

namespace dustrun {

class HeapCopies {
  public:
    using Id = std::size_t;

    // Copies the heap's used bytes; pages are compared with the newest copy still held.
    Id Take(const KeptHeap& heap);
    void PutBack(Id copy, KeptHeap& heap) const;
    void Drop(Id copy);

    std::size_t heldBytes() const;  // bytes of the pages held (shared pages once)
    std::size_t copies() const;

  private:
    static constexpr std::size_t kSlabPages = 256;  // 1 MiB
    using PageId = std::uint32_t;

    const std::byte* Page(PageId id) const;
    PageId NewPage(const std::byte* bytes);
    void Release(PageId id);

    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    std::vector<std::uint32_t> uses_;  // per page; 0: free
    std::vector<PageId> freePages_;
    std::vector<std::vector<PageId>> copies_;  // an empty one was dropped
    std::size_t newest_ = 0;                   // copies_ index + 1 of the newest held, 0 none
    PageId zero_ = 0;
    bool haveZero_ = false;
};

}  // namespace dustrun
