/*
 * Turns clock readings into scaled and unscaled frame time and decides when a fixed step is due.
 * BeginFrame moves the times on; NextFixedStepDue then stays true until AdvanceFixed has caught up
 * with the scaled time. The static readers go to the Time that MakeCurrent installed last.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {

void Time::BeginFrame(double now, bool first) {
    // The first frame has no earlier reading to subtract, and a clock that went back counts as no
    // time passed.
    double real = first ? 0.0 : std::max(0.0, now - _lastNow);
    _lastNow = now;
    _realtime = now;
    _unscaledDelta = static_cast<float>(real);
    // Only scaled time is capped: after a 2 s stall at scale 1, _time gains 1/3 s and
    // _unscaledTime 2 s.
    double capped = std::min(real, static_cast<double>(MAXIMUM_DELTA));
    _delta = static_cast<float>(capped * _timeScale);
    _time += capped * _timeScale;
    _unscaledTime += real;
    ++_frameCount;
}

// A step of 0 is never due; otherwise AdvanceFixed would add nothing and the answer would stay
// true.
bool Time::NextFixedStepDue() const {
    // A small tolerance keeps 50 steps a second exact when frames are 1/60 s.
    return _fixedDelta > 0.0f && _fixedTime + _fixedDelta <= _time + 1e-9;
}

namespace {
// process-wide: the scoped current context, opened and closed by the running engine
Time* g_current = nullptr;
} // namespace

Time* Time::MakeCurrent(Time* time) { return std::exchange(g_current, time); }

static Time& Current() {
    if (!g_current) throw Failure("no engine is running");
    return *g_current;
}

float Time::DeltaTime() { return Current().deltaTime(); }
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime(); }
float Time::TimeSinceStart() { return static_cast<float>(Current().time()); }
float Time::UnscaledTimeSinceStart() { return static_cast<float>(Current().unscaledTime()); }
double Time::RealtimeSinceStartup() { return Current().realtime(); }
float Time::TimeScale() { return Current().timeScale(); }
void Time::SetTimeScale(float scale) { Current().setTimeScale(scale); }
float Time::FixedDeltaTime() { return Current().fixedDeltaTime(); }
void Time::SetFixedDeltaTime(float step) { Current().setFixedDeltaTime(step); }
uint64_t Time::FrameCount() { return Current().frameCount(); }

} // namespace engine
