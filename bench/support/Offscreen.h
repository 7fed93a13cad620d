#pragma once
// Points SDL at its off-screen surface (no display needed; the GL context is the software
// rasteriser's) with a runtime folder of the process's own. Call before the window opens.

namespace bench {

void UseOffscreen();

} // namespace bench
