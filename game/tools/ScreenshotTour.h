#pragma once
// Walks one run of the game through its screens for the screenshot set, through the input path
// as a player would: the menu, play on each platform with a hoop ahead (the bot plays the
// level), the victory screen, then a second start, the X button's confirmation and the fail
// screen. At each stop it asks for a shot; the app writes the frame as <prefix>-<shot>.png and,
// beside it, <prefix>-<shot>.json: where every visible piece of interface is, what each label
// says in which colours, where the character and the next ring are on the screen and where
// the top band ends, so that the layout can be checked on the picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/CanvasLayout.h"
#include "game/tools/Autoplay.h"

namespace hoophop {

class ScreenshotTour {
public:
    // Frames a stop may wait for its screen before the tour gives up.
    static constexpr uint64_t STOP_TIMEOUT = 60 * 60;

    explicit ScreenshotTour(engine::Engine& engine);
    // Called at the start of every frame, after the input state was cleared.
    void Step(engine::InputState& input);
    void OnBasket() { _bot.OnBasket(); }
    // The shot this frame's picture is for, once; none on most frames.
    std::optional<std::string> TakeShot();
    bool Done() const { return _done; }
    const std::string& Failure() const { return _failure; }

    // What the picture of this frame shows, for the layout check.
    static nlohmann::json Describe(const engine::CanvasLayout& layout, glm::vec2 screen, const std::string& shot);

private:
    enum class Stop { Menu, Play, Victory, BackToMenu, SecondStart, AskGiveUp, GiveUp, Failed, Finished };
    void Tap(engine::InputState& input, glm::vec2 at);
    bool TapObject(engine::InputState& input, const char* path);
    void Next(Stop stop);
    void Shoot(const char* name, Stop then);
    void Fail(const std::string& why);

    Autoplay _bot;
    Stop _stop = Stop::Menu;
    uint64_t _since = 0; // frames at this stop
    uint64_t _held = 0;  // frames the condition of this stop has held
    std::optional<std::string> _shot;
    int _lastPlatformShot = 0;
    std::optional<glm::vec2> _release;
    bool _done = false;
    std::string _failure;
};

} // namespace hoophop
