#pragma once
// Where frame time comes from. The real clock reads the steady clock and paces frames to the
// target rate; the simulated clock advances exactly 1/60 s per frame and never sleeps, so a
// headless run with the same input is the same run.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Now() const = 0;
    // Called once at the end of every frame.
    virtual void EndFrame(int targetFrameRate) = 0;
    virtual bool IsSimulated() const = 0;
};

class SimulatedClock final : public Clock {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    double Now() const override { return static_cast<double>(_frames) * FRAME; }
    void EndFrame(int) override { ++_frames; }
    bool IsSimulated() const override { return true; }
    uint64_t Frames() const { return _frames; }

private:
    uint64_t _frames = 0;
};

class RealClock final : public Clock {
public:
    // hostPaces: something outside the game already paces the frames (the browser's animation
    // frames), so EndFrame only keeps time and never sleeps.
    explicit RealClock(bool hostPaces = false);
    double Now() const override;
    void EndFrame(int targetFrameRate) override;
    bool IsSimulated() const override { return false; }

private:
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _nextFrame;
    bool _hostPaces;
};

} // namespace engine
