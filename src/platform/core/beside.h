#pragma once
// Work that runs beside the caller on a thread of its own where the build has threads, and at
// once, on the caller's thread, where it has none (the browser build): the same work is done
// either way, only sooner or later. Joined when the Beside goes.
#include <thread>
#include <utility>

namespace dustrun {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

class Beside {
  public:
    Beside() = default;
    template <class Fn>
    explicit Beside(Fn&& fn) {
        if constexpr (kHasThreads)
            thread_ = std::thread(std::forward<Fn>(fn));
        else
            fn();
    }
    Beside(Beside&&) = default;
    Beside& operator=(Beside&& other) {
        Join();
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~Beside() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

}  // namespace dustrun
