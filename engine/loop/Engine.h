#pragma once
// The frame loop. One frame:
//   1. input; 2. fixed steps (fixed update, physics step, contact dispatch) for the scaled time
//   accumulated; 3. first-frame calls of components created since the last frame; 4. update;
//   5. sequences whose wait has ended (timed, then async, then delayed calls); 6. late update;
//   7. render; 8. destruction of objects destroyed during the frame.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/Scheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code runs in. Fails when none exists.
    static Engine& Current();
    static Engine* CurrentOrNull();

    Scene& GetScene() { return *_scene; }
    Time& GetTime() { return _time; }
    // What the player does this frame, filled by the input provider at the start of each frame.
    InputState& GetInput() { return _inputState; }
    Scheduler& GetScheduler() { return *_scheduler; }
    Clock& GetClock() { return *_clock; }

    void Frame();
    void RunFrames(uint64_t count);
    uint64_t FrameCount() const { return _time.frameCount(); }

    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int TargetFrameRate() const { return _targetFrameRate; }

    // Keeps something (data assets, templates) alive until every scene object has been destroyed.
    void KeepAlive(std::shared_ptr<void> thing) { _keepAlive.push_back(std::move(thing)); }

    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Systems plug into the phases of the frame; each returns an id for removal.
    using Hook = std::function<void()>;
    using FixedHook = std::function<void(float step)>;
    int AddInputHook(Hook hook);
    int AddFixedHook(FixedHook hook); // after the components' fixed update
    int AddRenderHook(Hook hook);
    int AddEndOfFrameHook(Hook hook); // after destruction, before the clock paces
    void RemoveHook(int id);

private:
    template <class F>
    struct Entry {
        int id;
        F fn;
        bool removed = false; // removed while hooks were running; erased after the run
    };
    // Hooks live in deques: a hook added while the hooks run (by a hook) leaves every other
    // entry where it is, so the run walks the live list with no copy of it; a hook removed
    // meanwhile is only marked, and skipped.
    template <class F>
    using HookList = std::deque<Entry<F>>;
    template <class F, class... A>
    void RunHooks(HookList<F>& hooks, const char* phase, A... args);
    void EraseRemovedHooks();

    std::vector<std::shared_ptr<void>> _keepAlive; // released last
    std::unique_ptr<Clock> _clock;
    Time _time;
    InputState _inputState;
    std::unique_ptr<Scheduler> _scheduler; // declared before the scene: the scene unloads first
    std::unique_ptr<Scene> _scene;
    int _targetFrameRate = -1;
    bool _quit = false;
    bool _first = true;
    int _nextHook = 1;
    int _runningHooks = 0;
    bool _hooksRemoved = false;
    HookList<Hook> _input, _render, _endOfFrame;
    HookList<FixedHook> _fixed;
    Engine* _previous = nullptr;
    Time* _previousTime = nullptr;
    InputState* _previousInput = nullptr;
};

} // namespace engine
