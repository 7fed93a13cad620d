#pragma once
// The content's problems drawn in the window (--watch), in place of the game that could not be
// built from them: a title that says the game waits for a fix, then each problem as the content
// report words it, wrapped to the window's width; what does not fit is counted at the bottom.
#include <string>
#include <vector>

namespace engine {
class Renderer;
} // namespace engine

namespace hoophop {

class ErrorOverlay {
public:
    static constexpr const char* TITLE = "Content problems: the game is rebuilt as soon as they are mended";

    // One whole frame into the back buffer of the renderer's window, not yet shown.
    static void DrawFrame(engine::Renderer& renderer, const std::vector<std::string>& problems);
};

} // namespace hoophop
