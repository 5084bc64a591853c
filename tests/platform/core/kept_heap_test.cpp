// A kept heap put back from a copy is the heap as it was: its blocks' contents and its
// allocator, so the next allocations land where they landed after the copy was taken.
#include "platform/core/kept_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/heap_copies.h"

namespace dustrun {
namespace {

// Small blocks of two classes, a span's worth and runs of spans.
constexpr std::size_t kSizes[] = {8, 100, 5000, 70000, 300000};

TEST(KeptHeap, PuttingBackACopyRestoresBlocksAndAllocator) {
    auto heap = KeptHeap::Make();
    if (!heap) GTEST_SKIP() << "no kept heaps in this build";
    HeapCopies copies;
    std::vector<int>* numbers;
    std::string* text;
    double* gone;
    {
        KeptHeap::Inside in(heap.get());
        numbers = new std::vector<int>{1, 2, 3};
        text = new std::string(200, 'a');  // past the short-string buffer
        gone = new double(1.0);
    }
    const std::size_t blocks = heap->blocks();
    const HeapCopies::Id copy = copies.Take(*heap);

    std::vector<void*> after;  // where allocations after the copy land
    after.reserve(5);          // on the ordinary heap: a copy put back would forget it
    {
        KeptHeap::Inside in(heap.get());
        for (std::size_t bytes : kSizes) after.push_back(::operator new(bytes));
        numbers->assign(5000, 7);  // grows: a new block, the old one freed
        text->assign(10, 'b');
        delete gone;  // and a block given back
    }
    EXPECT_NE(heap->blocks(), blocks);

    copies.PutBack(copy, *heap);
    EXPECT_EQ(heap->blocks(), blocks);
    EXPECT_EQ(*numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*text, std::string(200, 'a'));
    KeptHeap::Inside in(heap.get());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(::operator new(kSizes[i]), after[i]) << "allocation " << i;
}

TEST(KeptHeap, BlocksGoBackToTheHeapTheyCameFromWhicheverIsCurrent) {
    auto a = KeptHeap::Make();
    auto b = KeptHeap::Make();
    if (!a || !b) GTEST_SKIP() << "no kept heaps in this build";
    int* inA;
    int* ordinary = new int(1);
    {
        KeptHeap::Inside in(a.get());
        inA = new int(2);
        EXPECT_EQ(a->blocks(), 1u);
        {
            KeptHeap::Outside out;
            delete ordinary;  // an ordinary block freed inside a kept heap's scope
            ordinary = new int(3);
        }
        EXPECT_EQ(a->blocks(), 1u);
    }
    {
        KeptHeap::Inside in(b.get());
        delete inA;  // freed while another heap is current
    }
    EXPECT_EQ(a->blocks(), 0u);
    EXPECT_EQ(b->blocks(), 0u);
    delete ordinary;
    // A block that outlives its heap is left alone when freed.
    {
        KeptHeap::Inside in(b.get());
        inA = new int(4);
    }
    b.reset();
    delete inA;
}

TEST(HeapCopies, SharePagesThatDidNotChange) {
    auto heap = KeptHeap::Make();
    if (!heap) GTEST_SKIP() << "no kept heaps in this build";
    std::vector<char>* big;
    {
        KeptHeap::Inside in(heap.get());
        big = new std::vector<char>(1 << 20, 'x');  // 256 pages of the same bytes
    }
    HeapCopies copies;
    const HeapCopies::Id first = copies.Take(*heap);
    const std::size_t held = copies.heldBytes();
    (*big)[5] = 'y';  // one page changes
    const HeapCopies::Id second = copies.Take(*heap);
    EXPECT_LE(copies.heldBytes() - held, 2 * KeptHeap::kPageBytes);
    copies.PutBack(first, *heap);
    EXPECT_EQ((*big)[5], 'x');
    copies.PutBack(second, *heap);
    EXPECT_EQ((*big)[5], 'y');
    copies.Drop(second);
    EXPECT_EQ(copies.heldBytes(), held);
    KeptHeap::Inside in(heap.get());
    delete big;
}

}  // namespace
}  // namespace dustrun
