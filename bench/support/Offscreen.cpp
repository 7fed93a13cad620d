/*
 * Makes one temporary folder on the first call and reuses it afterwards, falling back to /tmp if
 * it cannot be created.
 */
#include "bench/support/Offscreen.h"

#include <cstdlib>
#include <string>

namespace bench {

void UseOffscreen() {
    static std::string dir = [] {
        char pattern[] = "/tmp/hh_bench_render_XXXXXX";
        const char* d = mkdtemp(pattern);
        return std::string(d ? d : "/tmp");
    }();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

} // namespace bench
