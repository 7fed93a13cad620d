#pragma once
// Sequences are C++20 coroutines resumed on the main thread by the scheduler.
//
//   Sequence Player::JumpLater() {
//       co_await Delay(100);          // real-time milliseconds
//       co_await NextFrame();
//       co_await WaitSeconds(0.5f);   // scaled seconds
//       co_await OtherSequence();     // runs a nested sequence to its end
//   }
//
// A sequence belongs to the component that starts it (Component::StartRoutine for a timed
// sequence, Component::RunAsync for an async one). When that component is destroyed during a
// wait, the sequence ends there without being resumed. A failure inside a sequence ends it and
// is written to the error log.
#include <cstddef>
#include <exception>
#include <utility>
#include "engine/core/CoroutineSupport.h"

namespace engine {

class BlockPool;
struct SequenceRoot;

// The waits have constructors so that `co_await WaitSeconds(0.5f)` compiles on every compiler,
// not only on those that take parenthesised aggregate initialisation.
struct WaitSeconds {
    constexpr explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
};
struct Delay {
    constexpr explicit Delay(int ms) : milliseconds(ms) {}
    int milliseconds;
};
struct NextFrame {};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds };

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        WaitKind kind;
        double amount;
        bool await_ready() const noexcept { return false; }
        void await_suspend(HandleType h);
        void await_resume() const noexcept {}
    };

    // Where every sequence's frame (and the scheduler's record of a running one) is made: a
    // pool, so starting a sequence in play takes nothing from the C allocator once as many as
    // run at the same time have been made.
    static BlockPool& Frames();

    struct promise_type {
        static void* operator new(std::size_t size);
        static void operator delete(void* frame) noexcept;

        std::coroutine_handle<> continuation;
        SequenceRoot* root = nullptr;
        std::exception_ptr failure;

        Sequence get_return_object() { return Sequence(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(HandleType h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        WaitAwaiter await_transform(WaitSeconds w) { return {WaitKind::ScaledSeconds, w.seconds}; }
        WaitAwaiter await_transform(Delay d) { return {WaitKind::RealSeconds, d.milliseconds / 1000.0}; }
        WaitAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0.0}; }
        Sequence&& await_transform(Sequence&& child) { return std::move(child); }
    };

    Sequence(Sequence&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (_h) _h.destroy();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (_h) _h.destroy();
    }

    HandleType Release() { return std::exchange(_h, {}); }

    // Awaiting a nested sequence runs it within the same root.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(HandleType parent) {
        _h.promise().continuation = parent;
        _h.promise().root = parent.promise().root;
        return _h;
    }
    void await_resume() {
        if (_h && _h.promise().failure) std::rethrow_exception(_h.promise().failure);
    }

private:
    explicit Sequence(HandleType h) : _h(h) {}
    HandleType _h;
};

} // namespace engine
