#include "engine/loop/Engine.h"

#include <algorithm>

#include "engine/core/Errors.h"

// A mark at the end of every frame for a tool loaded into the process from outside (the
// allocation counter under LD_PRELOAD counts exactly the frames it is told, in one run). Nothing
// defines it in the game: the weak reference stays null and the frame only tests it. Where an
// undefined weak symbol cannot be left to the loader (no ELF dynamic linking: the browser build,
// Mach-O), the mark is left out.
#if defined(__ELF__) && !defined(__EMSCRIPTEN__)
#define HH_FRAME_MARK 1
extern "C" __attribute__((weak)) void hh_frame_end(unsigned long long framesRun);
#endif

namespace engine {
namespace {
// process-wide: the scoped current context, opened by an engine and closed when it ends
Engine* g_current = nullptr;
} // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : _clock(std::move(clock)) {
    _scheduler = std::make_unique<Scheduler>(_time, *_clock);
    _scene = std::make_unique<Scene>(Scene::Kind::Live, _scheduler.get());
    _previous = g_current;
    g_current = this;
    _previousTime = Time::MakeCurrent(&_time);
    _previousInput = Input::MakeCurrent(&_inputState);
}

Engine::~Engine() {
    // Objects hear OnDestroy while the engine is still current.
    _scene->Unload(true);
    _scene.reset();
    _scheduler.reset();
    g_current = _previous;
    Time::MakeCurrent(_previousTime);
    Input::MakeCurrent(_previousInput);
    _keepAlive.clear();
}

Engine& Engine::Current() {
    if (!g_current) throw Failure("no engine is running");
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

// Removed entries are erased only when the outermost run ends, since erasing inside a nested run
// would shift the entries an outer loop is indexing.
template <class F, class... A>
void Engine::RunHooks(HookList<F>& hooks, const char* phase, A... args) {
    // Only the hooks there when the run starts; one added by a hook runs from the next frame.
    const size_t count = hooks.size();
    ++_runningHooks;
    for (size_t i = 0; i < count; ++i) {
        auto& h = hooks[i];
        if (!h.removed) Guard(nullptr, phase, [&] { h.fn(args...); });
    }
    if (--_runningHooks == 0 && _hooksRemoved) EraseRemovedHooks();
}

void Engine::EraseRemovedHooks() {
    auto erase = [](auto& list) { std::erase_if(list, [](const auto& e) { return e.removed; }); };
    erase(_input);
    erase(_fixed);
    erase(_render);
    erase(_endOfFrame);
    _hooksRemoved = false;
}

void Engine::Frame() {
    _time.BeginFrame(_clock->Now(), _first);
    _first = false;
    RunHooks(_input, "input");
    while (_time.NextFixedStepDue()) {
        _time.AdvanceFixed();
        _time.BeginFixedStep();
        _scene->RunFixedUpdate();
        RunHooks(_fixed, "physics step", _time.fixedDeltaTime());
        _time.EndFixedStep();
    }
    _scene->RunStarts();
    _scene->RunUpdate();
    _scheduler->RunDue();
    _scene->RunLateUpdate();
    RunHooks(_render, "render");
    _scene->FlushDestroyed();
    RunHooks(_endOfFrame, "end of frame");
    _clock->EndFrame(_targetFrameRate);
#ifdef HH_FRAME_MARK
    if (hh_frame_end) hh_frame_end(_time.frameCount());
#endif
}

void Engine::RunFrames(uint64_t count) {
    // Quit is tested between frames, so a frame that requests it still completes.
    for (uint64_t i = 0; i < count && !_quit; ++i) Frame();
}

int Engine::AddInputHook(Hook hook) {
    _input.push_back({_nextHook, std::move(hook)});
    return _nextHook++;
}
int Engine::AddFixedHook(FixedHook hook) {
    _fixed.push_back({_nextHook, std::move(hook)});
    return _nextHook++;
}
int Engine::AddRenderHook(Hook hook) {
    _render.push_back({_nextHook, std::move(hook)});
    return _nextHook++;
}
int Engine::AddEndOfFrameHook(Hook hook) {
    _endOfFrame.push_back({_nextHook, std::move(hook)});
    return _nextHook++;
}
// All four lists draw ids from one counter, so an id matches at most one entry and an unknown id
// changes nothing.
void Engine::RemoveHook(int id) {
    auto mark = [id](auto& list) {
        for (auto& e : list)
            if (e.id == id) e.removed = true;
    };
    mark(_input);
    mark(_fixed);
    mark(_render);
    mark(_endOfFrame);
    _hooksRemoved = true;
    if (_runningHooks == 0) EraseRemovedHooks();
}

} // namespace engine
