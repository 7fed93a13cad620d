#pragma once
// Frame time as game code reads it. Scaled values follow the global time scale; unscaled ones
// and the real time since start do not. Inside a fixed step, DeltaTime is the fixed step.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
    static constexpr float MAXIMUM_DELTA = 1.0f / 3.0f;

    // The values of the running engine.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart(); // scaled
    static float UnscaledTimeSinceStart();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale); // negative values are ignored
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static uint64_t FrameCount();

    // The frame loop makes its Time the one the static values above read, and puts the previous
    // one back when it ends. Returns the previous one.
    static Time* MakeCurrent(Time* time);

    // The engine's own bookkeeping.
    void BeginFrame(double now, bool first);
    void BeginFixedStep() { _inFixed = true; }
    void EndFixedStep() { _inFixed = false; }
    bool NextFixedStepDue() const;
    void AdvanceFixed() { _fixedTime += _fixedDelta; }

    float deltaTime() const { return _inFixed ? _fixedDelta : _delta; }
    float unscaledDeltaTime() const { return _inFixed ? _fixedDelta : _unscaledDelta; }
    double time() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    double realtime() const { return _realtime; }
    float timeScale() const { return _timeScale; }
    void setTimeScale(float s) {
        if (s >= 0.0f) _timeScale = s;
    }
    float fixedDeltaTime() const { return _fixedDelta; }
    void setFixedDeltaTime(float s) {
        if (s >= 0.0f) _fixedDelta = s;
    }
    uint64_t frameCount() const { return _frameCount; }

private:
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _realtime = 0.0;
    double _lastNow = 0.0;
    double _fixedTime = 0.0;
    float _timeScale = 1.0f;
    float _fixedDelta = DEFAULT_FIXED_DELTA;
    uint64_t _frameCount = 0;
    bool _inFixed = false;
};

} // namespace engine
