/*
 * Measures seconds from construction on the steady clock, and ends a paced frame by sleeping until
 * a deadline that moves on one period at a time.
 */
#include "engine/time/Clock.h"

#include <thread>

namespace engine {

RealClock::RealClock(bool hostPaces)
    : _start(std::chrono::steady_clock::now()), _nextFrame(_start), _hostPaces(hostPaces) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void RealClock::EndFrame(int targetFrameRate) {
    auto now = std::chrono::steady_clock::now();
    if (targetFrameRate <= 0 || _hostPaces) {
        _nextFrame = now;
        return;
    }
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate));
    // Stepping from the previous deadline, not from now, keeps one late wake-up from delaying the
    // frames after it.
    _nextFrame += period;
    // After a long stall, start pacing afresh rather than racing to catch up.
    if (_nextFrame < now - period) _nextFrame = now;
    if (_nextFrame > now) std::this_thread::sleep_until(_nextFrame);
}

} // namespace engine
