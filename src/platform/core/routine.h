#pragma once
// Timed routines: functions that pause for a frame or for N game-seconds and carry on.
//   Routine Blink() { while (true) { flash(); co_await WaitSeconds(0.5f); } }
//   scene().StartRoutine(*this, Blink());
// A routine runs to its first pause when started, then resumes in the routine phase of later
// frames. It ends with its owner: destroying or deactivating the owning component's object
// stops it.
#include <coroutine>
#include <exception>

namespace dustrun {

class Routine {
  public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, RealSeconds };
        Wait wait = Wait::None;
        double seconds = 0.0;  // length of the pause asked for
        double wakeAt = 0.0;   // clock time at which it ends, set by the scheduler
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

namespace detail {
struct RoutineWait {
    Routine::promise_type::Wait wait;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = wait;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume at the next frame's routine phase.
inline detail::RoutineWait NextFrame() { return {Routine::promise_type::Wait::Frame, 0.0}; }
// Resume once the game clock has advanced by `seconds` (scaled time: a paused game waits).
inline detail::RoutineWait WaitSeconds(double seconds) {
    return {Routine::promise_type::Wait::Seconds, seconds};
}
// Resume once the real-time clock has advanced by `seconds` (ignores the time scale).
inline detail::RoutineWait WaitRealSeconds(double seconds) {
    return {Routine::promise_type::Wait::RealSeconds, seconds};
}

}  // namespace dustrun
