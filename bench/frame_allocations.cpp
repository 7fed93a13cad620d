// Heap allocations per frame in steady play, counted at the C allocator (malloc, calloc, realloc
// and the aligned forms, whoever calls them: operator new, Bullet, SDL, the driver; the counter of
// bench/preload is linked in ahead of the C library), in four phases of the real game, twice: headless (the interface laid out every frame, nothing drawn),
// then drawn as the desktop game draws it (an off-screen window with a real GL context, the
// scene renderer and the interface queued, the frame ended and swapped):
//   menu idle    the level built behind the menu, nobody touching anything;
//   balls flying twenty balls thrown from the player's platform back along the track, in the
//                air and landing;
//   fly-in       the victory screen's claim: twenty coins flying into the counter;
//   bot play     a level played by the game's bot through the input path, as --autoplay plays
//                it: hops, throws, baskets, enemies, from the first frame of play to the victory.
// The event lines are written to a file, as the desktop game writes them.
// The frames that set a phase up (the level's build, the bench's own throw of twenty balls, the
// claim that starts the flights) are not counted; every frame after them is, and the bot's level
// is counted whole: its throws, baskets, knock-downs and the winning frame. A first round, not counted, grows every working list to its size; the second round
// is counted. The goal is zero in every phase, and the
// program fails (exit 1) when any phase allocates (exit 2 when the game did not get there, or
// no off-screen GL context opens for the drawn run).
//
//     bench_frame_allocations            the table, then the check
//     HH_ALLOC_TRACE=1 bench_...          also a backtrace of every counted allocation (stderr)
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "bench/preload/MallocCounter.h"
#include "bench/support/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "game/combat/Player.h"
#include "game/tools/Autoplay.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/VictoryScreen.h"

namespace {

struct Phase {
    const char* name;
    int frames = 0;
    long allocations = 0;
    long worstFrame = 0;
    long setAside = 0; // of them, the GL driver's own (counted apart)
};

bool g_trace = false;

// Counts one frame into the phase.
void CountFrame(Phase& phase, engine::Engine& engine) {
    if (g_trace) {
        std::fprintf(stderr, "=== frame %llu (%s)\n", static_cast<unsigned long long>(engine.FrameCount()), phase.name);
        hh_malloc_trace(1);
    }
    const long before = hh_malloc_count(), driverBefore = hh_malloc_count_set_aside();
    engine.Frame();
    const long driver = hh_malloc_count_set_aside() - driverBefore;
    const long made = hh_malloc_count() - before - driver;
    phase.setAside += driver;
    if (g_trace) hh_malloc_trace(0);
    phase.allocations += made;
    phase.worstFrame = std::max(phase.worstFrame, made);
    ++phase.frames;
}

// Counts every frame of the next n, one by one.
Phase CountFrames(const char* name, engine::Engine& engine, int n) {
    Phase phase{name};
    for (int i = 0; i < n; ++i) CountFrame(phase, engine);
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
// next level built; withBot, then the next level played by the bot. Counted, each phase's frames
// go into `phases`.
bool PlayRound(bench::HeadlessGame& game, std::vector<Phase>* phases, bool withBot) {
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

    if (!withBot) return true;

    // The bot's level: it taps the menu, then plays; every frame of play is counted, up to the
    // one that shows the victory screen. The bench leaves the victory screen itself.
    hoophop::Autoplay bot(engine, 1);
    const int hook = engine.AddInputHook([&] { bot.Step(game.Input()); });
    bool won = RunUntil(
        engine, [] { return Showing<hoophop::InGameScreen>(); }, 600);
    if (won) {
        // Every frame of the level is counted: its throws, baskets, knock-downs and the win.
        Phase play{"bot play"};
        const int limit = 60 * 60 * 3;
        while (!Showing<hoophop::VictoryScreen>() && !bot.Done() && play.frames < limit) CountFrame(play, engine);
        won = Showing<hoophop::VictoryScreen>();
        if (phases) phases->push_back(play);
    }
    engine.RemoveHook(hook);
    if (!won) return Fail("the bot did not win its level");
    engine.RunFrames(90);
    if (!game.TapButton("ClaimButton")) return Fail("no claim button after the bot's level");
    engine.RunFrames(180);
    if (!game.TapButton("NoThanksButton")) return Fail("no decline button after the bot's level");
    return RunUntil(
               engine, [] { return Showing<hoophop::MenuScreen>(); }, 300) ||
           Fail("no menu after the bot's victory");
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
        SetAsideTheDriver();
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
    // The GL driver (Mesa's *_dri.so: on this machine the software rasteriser, which allocates
    // on every draw) is not ours to change: what its code allocates is counted apart.
    static void SetAsideTheDriver() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                if (!info->dlpi_name || !std::strstr(info->dlpi_name, "_dri.so")) return 0;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const auto& seg = info->dlpi_phdr[i];
                    if (seg.p_type == PT_LOAD && (seg.p_flags & PF_X)) {
                        const uintptr_t lo = info->dlpi_addr + seg.p_vaddr;
                        hh_malloc_set_aside_callers(lo, lo + seg.p_memsz);
                    }
                }
                return 0;
            },
            nullptr);
    }

    engine::Window _window;
    engine::Renderer _renderer;
    std::unique_ptr<engine::SceneRenderer> _scene3d;
};

void Print(const char* title, const std::vector<Phase>& phases) {
    std::printf("%s\n%-14s %7s %12s %16s %12s %14s\n", title, "phase", "frames", "allocations", "per frame (avg)",
                "worst frame", "GL driver/frame");
    for (const Phase& p : phases)
        std::printf("%-14s %7d %12ld %16.2f %12ld %14.2f\n", p.name, p.frames, p.allocations,
                    static_cast<double>(p.allocations) / p.frames, p.worstFrame,
                    static_cast<double>(p.setAside) / p.frames);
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
    // The bot aims through the headless screen's projection; the drawn run leaves it out.
    if (!PlayRound(game, &warmUp, !drawn) || !PlayRound(game, &steady, !drawn)) return 2;
    Print("first round (lists growing to their working size; not checked)", warmUp);
    Print("second round (steady play; checked)", steady);
    bool clean = std::all_of(steady.begin(), steady.end(), [](const Phase& p) { return p.allocations == 0; });
    // The driver's own, for the record (the drawn run; 0 headless).
    return clean ? 0 : 1;
}

} // namespace

int main() {
    g_trace = std::getenv("HH_ALLOC_TRACE") != nullptr;
    if (hh_malloc_count() == 0) {
        std::fprintf(stderr, "frame allocations: the C allocator's counter sees nothing; is it linked ahead of the C library?\n");
        return 2;
    }
    int headless = Run(false);
    int drawn = Run(true);
    if (headless == 2 || drawn == 2) return 2;
    bool clean = headless == 0 && drawn == 0;
    std::printf("%s\n", clean ? "zero allocations per frame in every phase, headless and drawn"
                              : "FAILED: frames of steady play allocate (HH_ALLOC_TRACE=1 shows where)");
    return clean ? 0 : 1;
}
