#pragma once
// Hands whole values from one thread to another without locks or waiting: the writer fills its
// own copy and publishes it, the reader takes the newest published copy when it likes. Each side
// always owns one of the three copies, so neither ever sees a half-written value.
#include <array>
#include <atomic>
#include <cstdint>

namespace dustrun {

template <class T>
class TripleBuffer {
  public:
    // Writer side: the copy being filled. After Publish() it is a different (older) copy, so the
    // writer must fill every part it means to hand over, every time.
    T& Write() { return copies_[write_]; }
    void Publish() {
        write_ = middle_.exchange(write_ | kFresh, std::memory_order_acq_rel) & kIndex;
    }

    // Reader side: takes the newest published copy, if one arrived since the last take.
    bool Fetch() {
        if (!(middle_.load(std::memory_order_acquire) & kFresh)) return false;
        read_ = middle_.exchange(read_, std::memory_order_acq_rel) & kIndex;
        return true;
    }
    const T& Read() const { return copies_[read_]; }

  private:
    static constexpr std::uint8_t kIndex = 3;
    static constexpr std::uint8_t kFresh = 4;
    std::array<T, 3> copies_{};
    std::atomic<std::uint8_t> middle_{1};
    std::uint8_t write_ = 0;
    std::uint8_t read_ = 2;
};

}  // namespace dustrun
