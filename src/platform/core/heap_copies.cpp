/*
 * Stores each copy of a heap as a list of page ids, with a use count per page so that copies can
 * share pages. Take reuses a page of the newest held copy or the zero page where the bytes match,
 * and stores a new one otherwise. Drop gives the uses back, and a page with none left goes on the
 * free list for later copies; slabs are kept.
 */
#include "platform/core/heap_copies.h"

#include <algorithm>
#include <cstring>

namespace dustrun {
namespace {
constexpr std::size_t kPage = KeptHeap::kPageBytes;
}

const std::byte* HeapCopies::Page(PageId id) const {
    return slabs_[id / kSlabPages].get() + (id % kSlabPages) * kPage;
}

HeapCopies::PageId HeapCopies::NewPage(const std::byte* bytes) {
    if (freePages_.empty()) {
        const auto first = static_cast<PageId>(slabs_.size() * kSlabPages);
        slabs_.push_back(std::make_unique<std::byte[]>(kSlabPages * kPage));
        uses_.resize(uses_.size() + kSlabPages, 0);
        // Pushed highest first, so the pages of a new slab are handed out from its lowest id up.
        for (std::size_t i = kSlabPages; i-- > 0;)
            freePages_.push_back(first + static_cast<PageId>(i));
    }
    const PageId id = freePages_.back();
    freePages_.pop_back();
    std::memcpy(const_cast<std::byte*>(Page(id)), bytes, kPage);
    uses_[id] = 1;
    return id;
}

void HeapCopies::Release(PageId id) {
    if (--uses_[id] == 0) {
        freePages_.push_back(id);
        // The page may now be refilled with other bytes, so it must stop standing for zeros.
        if (haveZero_ && id == zero_) haveZero_ = false;
    }
}

HeapCopies::Id HeapCopies::Take(const KeptHeap& heap) {
    const std::span<const std::byte> used = heap.Used();
    const std::size_t n = used.size() / kPage;
    static const std::byte kZero[kPage] = {};
    // Points into copies_, so it is good only until the push_back below.
    const std::vector<PageId>* before = newest_ ? &copies_[newest_ - 1] : nullptr;
    std::vector<PageId> pages(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::byte* at = used.data() + i * kPage;
        PageId id;
        // Only the same position is compared; pages past the end of a shorter earlier copy have no
        // counterpart.
        if (before && i < before->size() && std::memcmp(Page((*before)[i]), at, kPage) == 0) {
            id = (*before)[i];
            ++uses_[id];
        } else if (std::memcmp(at, kZero, kPage) == 0) {
            if (!haveZero_) {
                zero_ = NewPage(at);
                haveZero_ = true;
            } else {
                ++uses_[zero_];
            }
            id = zero_;
        } else {
            id = NewPage(at);
        }
        pages[i] = id;
    }
    copies_.push_back(std::move(pages));
    newest_ = copies_.size();
    return copies_.size() - 1;
}

void HeapCopies::PutBack(Id copy, KeptHeap& heap) const {
    const std::vector<PageId>& ids = copies_[copy];
    std::vector<const std::byte*> pages(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) pages[i] = Page(ids[i]);
    heap.PutBack(pages);
}

void HeapCopies::Drop(Id copy) {
    for (PageId id : copies_[copy]) Release(id);
    // The emptied slot stays in copies_, so the ids of the other copies do not shift.
    copies_[copy].clear();
    copies_[copy].shrink_to_fit();
    // Steps back over copies dropped earlier, so the next Take compares with one still held. With
    // copies 0, 1 and 2, dropping 1 and then 2 leaves newest_ at 1, which is copy 0.
    if (newest_ == copy + 1) {
        while (newest_ > 0 && copies_[newest_ - 1].empty()) --newest_;
    }
}

std::size_t HeapCopies::heldBytes() const { return (uses_.size() - freePages_.size()) * kPage; }

std::size_t HeapCopies::copies() const {
    return static_cast<std::size_t>(
        std::count_if(copies_.begin(), copies_.end(), [](const auto& c) { return !c.empty(); }));
}

}  // namespace dustrun
