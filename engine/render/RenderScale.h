#pragma once
// How large the 3D scene is drawn, as a fraction of the window's pixels per side; the renderer
// scales the picture up to the window and draws the interface and text over it at full size.
// Fixed (a number from the command line) or automatic: the automatic scale follows the frame
// time towards 60 frames a second within its bounds.
//
// The automatic scale never moves while something is in motion: a sharper or softer picture in
// the middle of a throw reads as flicker. It collects the time of each frame and decides only
// when told that the game is at rest (a screen change, a level start), from the median of the
// frames since its last change (a loading hitch or two does not move it):
//   - slower than a 60 fps frame (past FRAME_MS x SLOW_MARGIN): it drops to the scale that the
//     pixel count predicts would take BUDGET_MS, and remembers the scale it left as too slow;
//   - clearly faster than the budget (under BUDGET_MS x FAST_MARGIN, as seen without vsync): it
//     rises towards the budget, but stays a step under any scale it found too slow, so it never
//     swings back and forth between two scales;
//   - in between (a vsync-held 60 fps among them): it stays.
// A drop that does not pay (the next median not at least NO_GAIN faster) is undone, and no
// further drop is tried: the frame's time is then not in its pixels (a browser's compositing, the
// game's own work), and a softer picture would buy nothing.
// The budget is under a whole frame so that the game, the audio and the page keep their part.
// A new window size makes what was found too slow unknown again (ForgetLimits).
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class RenderScale {
public:
    static constexpr float MIN_SCALE = 0.25f; // below this the scene is a blur
    static constexpr float MAX_SCALE = 1.0f;  // the window's own pixels
    static constexpr float AUTO_MIN = 0.5f, AUTO_MAX = 1.0f;
    static constexpr float STEP = 1.0f / 16.0f; // automatic scales are multiples of it
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    static constexpr double BUDGET_MS = 12.0;
    static constexpr double SLOW_MARGIN = 1.08, FAST_MARGIN = 0.8;
    static constexpr double NO_GAIN = 0.9;
    // Frames right after a change are not counted (a new target, new pixel counts in caches),
    // and a decision needs this many counted frames.
    static constexpr int SETTLE_FRAMES = 10;
    static constexpr int MIN_FRAMES = 30;
    static constexpr int MAX_FRAMES = 600; // the most recent ones are kept

    // The window's own pixels, fixed: what runs without a choice made.
    RenderScale() = default;
    static RenderScale Fixed(float scale);                                     // clamped to MIN..MAX
    static RenderScale Automatic(float low = AUTO_MIN, float high = AUTO_MAX); // starts at high
    // "auto", or a number MIN_SCALE..MAX_SCALE ("0.75"); none for anything else.
    static std::optional<RenderScale> Parse(std::string_view text);

    float Scale() const { return _scale; }
    bool IsAutomatic() const { return _automatic; }
    float Low() const { return _low; }
    float High() const { return _high; }

    // One frame's time, start to start, in milliseconds. Non-finite or negative times are not
    // counted.
    void NoteFrame(double milliseconds);
    // The moment a change goes unseen: an automatic scale decides here. True when it changed.
    bool AtRest();
    // The window changed size: earlier verdicts on speed no longer hold.
    void ForgetLimits();

private:
    RenderScale(bool automatic, float scale, float low, float high);
    float Snap(float scale) const; // to a multiple of STEP within the bounds
    bool Change(float next);       // a decision made: a fresh count of frames; true if it moved

    bool _automatic = false;
    float _scale = MAX_SCALE;
    float _low = MAX_SCALE, _high = MAX_SCALE;
    float _tooSlow = 0.0f; // the lowest scale found too slow since the limits were forgotten; 0 for none
    // The last decision was a drop from this scale, when frames took this long; 0 for none.
    float _droppedFrom = 0.0f;
    double _beforeDrop = 0.0;
    bool _pixelsPay = true; // false once a drop bought nothing, until the limits are forgotten
    int _settling = SETTLE_FRAMES;
    std::vector<float> _frames; // counted frame times since the last change, oldest first
    std::vector<float> _sorted; // the median's buffer, kept between decisions
};

} // namespace engine
