// Timed routines: C++20 coroutines owned by a component.
//
//   kv::Routine Blink(Component* self) {
//       while (true) {
//           co_await kv::WaitForSeconds(0.5f);   // scaled time: frozen at time scale 0
//           co_await kv::WaitForSecondsRealtime(1); // real time
//           co_await kv::WaitForFixedUpdate();    // after the next physics step
//           co_await kv::WaitForEndOfFrame();     // after the frame is drawn
//           co_await kv::NextFrame();             // after the next frame's updates
//           co_await OtherRoutine();              // runs it to its end, then continues
//       }
//   }
//   StartCoroutine("Blink", Blink(this));
//
// A started routine runs at once up to its first wait. Routines resume at fixed points of the
// frame (see Engine::Tick). Stopping a routine destroys its frame, so its locals are released.
#pragma once

#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace kv {

struct RoutineEntry;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, FixedUpdate, EndOfFrame, Child };

class Routine {
  public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> parent;  // set when awaited by another routine
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Routine frames come from a recycling pool: starting a routine in play, which game code
        // does on every hit and pickup, then allocates nothing once the first have run.
        static void* operator new(std::size_t n);
        static void operator delete(void* p) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // Awaiting a routine from another routine runs it as a child of the same entry.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept {}

  private:
    Handle h_;
};

// The waits. Each sets what the owning entry waits for; the scheduler resumes it when due.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};
struct NextFrame : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Identifies one started routine; reads as not running once it ended or was stopped.
struct RoutineId {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace kv
