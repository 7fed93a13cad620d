#pragma once
// Who drives the frames. On the desktop the game's own loop runs them back to back and the
// real clock sleeps to the target frame rate. In the browser a page may not block: the page
// calls back once per animation frame (the display's refresh paces it, so the clock must not
// sleep), and Run returns at once while the frames go on.
#include <functional>

namespace engine {

class MainLoop {
public:
    // Calls frame() until it returns false, then finish() once, whose result is the run's exit
    // code. Desktop: returns that code. Browser: returns 0 at once; the page learns the exit
    // code when the run ends (Module.onGameExit(code), if the page set one).
    static int Run(std::function<bool()> frame, std::function<int()> finish);

    // True where the host paces frames itself (the browser): clocks must not sleep there.
    static bool HostPacesFrames();
    // Whether a window can be opened at all: a display (or an SDL video driver) on the
    // desktop; always in a page, which has its canvas.
    static bool DisplayAvailable();
};

} // namespace engine
