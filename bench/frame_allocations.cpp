// Heap allocations per frame in steady play, counted by a replaced global operator new, in three
// phases of the real game, twice: headless (the interface laid out every frame, nothing drawn),
// then drawn as the desktop game draws it (an off-screen window with a real GL context, the
// scene renderer and the interface queued, the frame ended and swapped):
//   menu idle    the level built behind the menu, nobody touching anything;
//   balls flying twenty balls thrown from the player's platform back along the track, in the
//                air and landing;
//   fly-in       the victory screen's claim: twenty coins flying into the counter.
// The event lines are written to a file, as the desktop game writes them.
// The frames that make things (the level's build, the throw, the claim that starts the flights)
// are not counted; every frame after them is. A first round, not counted, grows every working
// list to its size; the second round is counted. The goal is zero in every phase, and the
// program fails (exit 1) when any phase allocates (exit 2 when the game did not get there, or
// no off-screen GL context opens for the drawn run).
//
//     bench_frame_allocations            the table, then the check
//     HH_ALLOC_TRACE=1 bench_...          also a backtrace of every counted allocation (stderr)
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/support/HeadlessGame.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "game/combat/Player.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/VictoryScreen.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
bool g_trace = false;
thread_local bool t_inTrace = false;

void Count() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace && !t_inTrace) {
        t_inTrace = true;
        void* frames[24];
        int n = backtrace(frames, 24);
        const char line[] = "--- allocation\n";
        (void)!write(2, line, sizeof line - 1);
        backtrace_symbols_fd(frames, n, 2);
        t_inTrace = false;
    }
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

struct Phase {
    const char* name;
    int frames = 0;
    long allocations = 0;
    long worstFrame = 0;
};

// Counts every frame of the next n, one by one.
Phase CountFrames(const char* name, engine::Engine& engine, int n) {
    Phase phase{name};
    for (int i = 0; i < n; ++i) {
        long before = g_allocations.load();
        g_counting = true;
        engine.Frame();
        g_counting = false;
        long made = g_allocations.load() - before;
        phase.allocations += made;
        if (made > phase.worstFrame) phase.worstFrame = made;
        ++phase.frames;
    }
    return phase;
}

template <class Screen>
bool Showing() {
    auto* c = hoophop::PlaytimeController::instance.Get();
    auto* s = c ? c->currentScreen.Get() : nullptr;
    return s && dynamic_cast<Screen*>(s) && s->Object().ActiveInHierarchy();
}

// Runs frames (not counted) until the condition holds; false after the limit.
template <class Condition>
bool RunUntil(engine::Engine& engine, Condition done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        engine.Frame();
    }
    return done();
}

bool Fail(const char* why) {
    std::fprintf(stderr, "frame allocations: %s\n", why);
    return false;
}

// One level's round: menu idle, a throw, the victory and its coins, and back to the menu with the
// next level built. Counted, each phase's frames go into `phases`.
bool PlayRound(bench::HeadlessGame& game, std::vector<Phase>* phases) {
    engine::Engine& engine = game.Engine();
    auto count = [&](const char* name, int frames) {
        if (phases) phases->push_back(CountFrames(name, engine, frames));
        else engine.RunFrames(static_cast<uint64_t>(frames));
    };
    // Menu idle: a few seconds after the build so every platform is placed and every fade is over.
    engine.RunFrames(180);
    if (!Showing<hoophop::MenuScreen>()) return Fail("the menu is not showing");
    count("menu idle", 600);

    // Play: tap the menu, wait for the player to land on the first platform, throw.
    game.Tap({40.0f, 40.0f});
    auto& player = hoophop::Player::Instance();
    if (!RunUntil(
            engine, [] { return Showing<hoophop::InGameScreen>(); }, 60))
        return Fail("play did not start");
    engine.RunFrames(30);
    if (!RunUntil(
            engine, [&] { return !player.MovingToNextPlatform(); }, 600))
        return Fail("the player never landed");
    engine.RunFrames(30);
    // Back along the track, onto the platforms behind: no enemy is hit (a hit is an event of
    // its own, with its sequence and log line), only platforms and the other balls.
    game.Throw(20, -4.0f);
    engine.RunFrames(2); // the balls' first step: their bodies join the world
    count("balls flying", 120);

    // Victory: the finish's win channel, the victory screen, the claim, the coins' flight.
    game.Raise("channels/win");
    if (!RunUntil(
            engine, [] { return Showing<hoophop::VictoryScreen>(); }, 120))
        return Fail("no victory screen");
    engine.RunFrames(90); // the screen's fade-in
    if (!game.TapButton("ClaimButton")) return Fail("no claim button");
    engine.RunFrames(2); // the tap and its release: the click starts twenty flights
    count("coin fly-in", 60);

    engine.RunFrames(60);
    if (!game.TapButton("NoThanksButton")) return Fail("no decline button");
    if (!RunUntil(
            engine, [] { return Showing<hoophop::MenuScreen>(); }, 300))
        return Fail("no menu after the victory");
    return true;
}

// The frame drawn on the off-screen surface: the window and renderer outlive the game drawn
// with them (declare this before the game), the hook goes with the game's engine.
class DrawnFrame {
public:
    bool Open() {
        engine::Window::UseOffscreenSurface();
        engine::WindowSettings settings;
        settings.vsync = false;
        if (!_window.Open(settings) || !_renderer.Init()) return false;
        _scene3d = std::make_unique<engine::SceneRenderer>(_renderer);
        return true;
    }
    void Install(bench::HeadlessGame& game) {
        engine::CanvasSystem& canvas = *game.Canvas();
        canvas.SetContentRoot(HOOPHOP_DATA_DIR);
        game.Input().SetScreenSize(glm::vec2(_renderer.ViewportSize()));
        engine::Engine& engine = game.Engine();
        engine.AddRenderHook([this, &canvas, &engine] {
            _scene3d->DrawScene(engine.GetScene());
            canvas.Draw(engine.GetScene(), _renderer);
            _renderer.EndFrame();
            _window.SwapBuffers();
        });
    }
    ~DrawnFrame() {
        _scene3d.reset();
        _renderer.Shutdown();
        _window.Close();
    }

private:
    engine::Window _window;
    engine::Renderer _renderer;
    std::unique_ptr<engine::SceneRenderer> _scene3d;
};

void Print(const char* title, const std::vector<Phase>& phases) {
    std::printf("%s\n%-14s %7s %12s %16s %12s\n", title, "phase", "frames", "allocations", "per frame (avg)",
                "worst frame");
    for (const Phase& p : phases)
        std::printf("%-14s %7d %12ld %16.2f %12ld\n", p.name, p.frames, p.allocations,
                    static_cast<double>(p.allocations) / p.frames, p.worstFrame);
}

// Two rounds of one game, headless or drawn: the first grows every list to its working size (and
// stores the first coins), the second is the steady play that is checked. 0 clean, 1 allocating,
// 2 not measured.
int Run(bool drawn) {
    std::printf("== %s\n", drawn ? "drawn (off-screen GL)" : "headless");
    DrawnFrame frame;
    if (drawn && !frame.Open()) {
        Fail("no off-screen GL 3.3 context for the drawn run");
        return 2;
    }
    // The event lines go to a file as the shipped game's do (here one that keeps nothing): a log
    // kept in memory for tests to read back grows by every line.
    bench::HeadlessGame game(true, false, "/dev/null");
    if (drawn) frame.Install(game);
    std::vector<Phase> warmUp, steady;
    if (!PlayRound(game, &warmUp) || !PlayRound(game, &steady)) return 2;
    Print("first round (lists growing to their working size; not checked)", warmUp);
    Print("second round (steady play; checked)", steady);
    bool clean = std::all_of(steady.begin(), steady.end(), [](const Phase& p) { return p.allocations == 0; });
    return clean ? 0 : 1;
}

} // namespace

int main() {
    g_trace = std::getenv("HH_ALLOC_TRACE") != nullptr;
    int headless = Run(false);
    int drawn = Run(true);
    if (headless == 2 || drawn == 2) return 2;
    bool clean = headless == 0 && drawn == 0;
    std::printf("%s\n", clean ? "zero allocations per frame in every phase, headless and drawn"
                              : "FAILED: frames of steady play allocate (HH_ALLOC_TRACE=1 shows where)");
    return clean ? 0 : 1;
}
