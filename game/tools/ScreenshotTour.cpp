/*
 * Drives the running game through simulated input, one Step per frame, and describes the pictures
 * it asks for as JSON. Step is a state machine: a stop waits until its condition has held for
 * enough frames, then asks for a shot or taps, and moves on. A shot is only a name left in _shot,
 * which TakeShot hands out once, so it has to be collected before a later one overwrites it.
 * Describe keeps no state of the tour: it reads the live scene and the given layout, so both must
 * still match the picture.
 */
#include "game/tools/ScreenshotTour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/level/LevelModel.h"
#include "game/level/Platform.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/VictoryScreen.h"

namespace hoophop {

using nlohmann::json;

namespace {
// Frames a screen is left to settle (fades, slides, the camera easing) before its shot.
constexpr uint64_t SETTLE = 40;
const char* const GIVE_UP_BUTTON = "Canvas/InGameScreen/GiveUpButton";
const char* const YES_BUTTON = "Canvas/Popups/GiveUpPopup/Panel/YesButton";
const char* const TOP_BAND = "Canvas/CoinCounter";

// The cast also accepts a screen derived from T. Without a controller or a current screen the
// answer is false, so a stop simply keeps waiting.
template <class T>
bool Showing() {
    auto* c = PlaytimeController::instance.Get();
    return c && c->currentScreen && dynamic_cast<T*>(c->currentScreen.Get()) != nullptr;
}

// Climbs from the controller to the top of its hierarchy and looks the path up from there. Null
// means no controller yet or no such object.
engine::SceneObject* Find(const char* path) {
    auto* c = PlaytimeController::instance.Get();
    if (!c) return nullptr;
    engine::SceneObject* root = &c->Object();
    while (root->Parent()) root = root->Parent();
    return root->Find(path);
}

Player* ThePlayer() {
    auto* c = PlaytimeController::instance.Get();
    return c ? c->Object().GetScene().FindFirstActive<Player>() : nullptr;
}

// Pixels from the top-left, as picture tools count them.
json TopLeftRect(const engine::UiNode& n, glm::vec2 screen) {
    // Canvas units become pixels before the flip. With scale 2 and a screen 1000 high, min (10,
    // 20) and max (110, 70) give x 20, y 1000 - 140 = 860, width 200, height 100.
    glm::vec2 min = n.rect.min * n.scale, max = n.rect.max * n.scale;
    return json::array({min.x, screen.y - max.y, max.x - min.x, max.y - min.y});
}
json Colour(glm::vec4 c) {
    return json::array(
        {std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255), std::lround(c.a * 255)});
}
std::string PathOf(const engine::SceneObject& o) {
    std::string path = o.Name();
    for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}
} // namespace

ScreenshotTour::ScreenshotTour(engine::Engine& engine) : _bot(engine, 1) {}

// Only presses. The position is kept so that the next Step can lift the pointer at the same spot,
// which makes the tap span two frames.
void ScreenshotTour::Tap(engine::InputState& input, glm::vec2 at) {
    input.PointerDown(at);
    _release = at;
}

// Taps the object's pivot, not its centre. False means nothing was pressed, and the callers turn
// that into a failure.
bool ScreenshotTour::TapObject(engine::InputState& input, const char* path) {
    engine::SceneObject* o = Find(path);
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    Tap(input, engine::CanvasLayout::PivotToScreen(*rect, input.ScreenSize()));
    return true;
}

// Both counters restart, so time spent at one stop never counts towards the settling or the
// timeout of the next.
void ScreenshotTour::Next(Stop stop) {
    _stop = stop;
    _since = 0;
    _held = 0;
}

void ScreenshotTour::Shoot(const char* name, Stop then) {
    _shot = name;
    Next(then);
}

// Setting _done stops all further stepping; a non-empty Failure() is what tells this end from a
// finished tour.
void ScreenshotTour::Fail(const std::string& why) {
    _failure = why;
    _done = true;
    engine::Log::Error("screenshot set: " + why);
}

std::optional<std::string> ScreenshotTour::TakeShot() {
    auto shot = std::move(_shot);
    // Moving from an optional leaves it engaged, so without the reset the next frame would seem to
    // have a shot too.
    _shot.reset();
    return shot;
}

void ScreenshotTour::Step(engine::InputState& input) {
    // Comes before everything else, even the _done check, so a pressed pointer is always lifted.
    // The stop's counters and the bot do not advance on this frame.
    if (_release) {
        input.PointerUp(*_release);
        _release.reset();
        return;
    }
    if (_done) return;
    ++_since;
    if (_since > STOP_TIMEOUT) return Fail("a screen did not come up in time");
    glm::vec2 screen = input.ScreenSize();
    // A bare spot of the screen, clear of every button: a tap there starts a level.
    glm::vec2 bare(screen.x * 0.5f, screen.y * 0.45f);
    Player* player = ThePlayer();
    switch (_stop) {
    case Stop::Menu:
        if (Showing<MenuScreen>() && ++_held >= SETTLE) Shoot("menu", Stop::Play);
        break;
    case Stop::Play: {
        // A shot on every platform with a hoop ahead: "play" on the first, "play-2", "play-3"...
        // after it; the victory screen ends the stop.
        if (Showing<VictoryScreen>()) {
            // Leaves before the bot is stepped, so it cannot act on the victory screen before that
            // has been shot.
            Next(Stop::Victory);
            break;
        }
        _bot.Step(input);
        LevelModel* model = player ? player->Model() : nullptr;
        int platform = model ? model->CurrentPlatform() : -1;
        // _lastPlatformShot starts at 0, so the shared start gets no shot and neither does the -1
        // of a missing model. The last platform is left out too: with 5 platforms, 1, 2 and 3 are
        // shot.
        bool standing = model && platform > _lastPlatformShot &&
                        static_cast<size_t>(platform) + 1 < model->PlatformCount() && !player->MovingToNextPlatform() &&
                        !player->InBasket();
        // Any frame of movement restarts the count, so the player must stand for SETTLE frames in
        // a row.
        _held = standing ? _held + 1 : 0;
        if (Showing<InGameScreen>() && _held >= SETTLE) {
            _shot = platform == 1 ? std::string("play") : "play-" + std::to_string(platform);
            _lastPlatformShot = platform;
            _held = 0;
        }
        break;
    }
    case Stop::Victory:
        // The bot waits while the victory screen settles, so its claim does not start yet.
        if (!Showing<VictoryScreen>()) _bot.Step(input);
        else if (++_held >= SETTLE) Shoot("victory", Stop::BackToMenu);
        break;
    case Stop::BackToMenu:
        // The bot resumes here to leave the victory screen; the second start waits for both its
        // end and the menu.
        _bot.Step(input);
        if (!_bot.Succeeded() && _bot.Done()) return Fail("the bot did not finish the level: " + _bot.Failure());
        if (_bot.Done() && Showing<MenuScreen>() && ++_held >= SETTLE) {
            Tap(input, bare);
            Next(Stop::SecondStart);
        }
        break;
    case Stop::SecondStart:
        if (Showing<InGameScreen>() && ++_held >= SETTLE) {
            if (!TapObject(input, GIVE_UP_BUTTON)) return Fail("no " + std::string(GIVE_UP_BUTTON));
            Next(Stop::AskGiveUp);
        }
        break;
    case Stop::AskGiveUp: {
        auto* manager = PopupManager::instance.Get();
        if (manager && manager->currentPopup && ++_held >= SETTLE / 2) Shoot("giveup", Stop::GiveUp);
        break;
    }
    // The shot was asked for on an earlier Step, so this tap cannot disturb the popup's picture.
    case Stop::GiveUp:
        if (!TapObject(input, YES_BUTTON)) return Fail("no " + std::string(YES_BUTTON));
        Next(Stop::Failed);
        break;
    case Stop::Failed:
        if (Showing<FailedScreen>() && ++_held >= SETTLE) Shoot("fail", Stop::Finished);
        break;
    // Done a Step after the last shot was asked for, which leaves a frame to collect it.
    case Stop::Finished: _done = true; break;
    }
}

json ScreenshotTour::Describe(const engine::CanvasLayout& layout, glm::vec2 screen, const std::string& shot) {
    json out;
    out["shot"] = shot;
    out["screen"] = json::array({screen.x, screen.y});
    json elements = json::array();
    for (const engine::UiNode& n : layout.Nodes()) {
        if (n.groups.alpha <= 0.5f) continue; // fading out or hidden: not part of the picture
        // An object with both a text and an image gives two entries with the same path and
        // rectangle.
        for (const auto& c : n.object->Components()) {
            if (!c->Enabled()) continue;
            json e;
            if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
                // The label's own alpha counts as well: 0.8 in a group at 0.6 is 0.48, and is left
                // out.
                if (text->text.empty() || text->color.a * n.groups.alpha <= 0.5f) continue;
                e["kind"] = "text";
                e["text"] = text->text;
                e["color"] = Colour(text->color);
                e["fontPixels"] = text->fontSize * n.scale;
                if (text->outlineWidth > 0.0f) {
                    e["outline"] = Colour(text->outlineColor);
                    e["outlinePixels"] = text->outlineWidth * n.scale;
                }
            } else if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
                // A much lower limit than for text, so that faint images such as a dimming layer
                // are still listed.
                if (image->color.a * n.groups.alpha <= 0.05f) continue;
                e["kind"] = "image";
                e["color"] = Colour(image->color);
            } else {
                continue;
            }
            e["path"] = PathOf(*n.object);
            e["rect"] = TopLeftRect(n, screen);
            // A backdrop covers the whole screen (the dimming behind a panel): not a piece of it.
            e["backdrop"] = n.rect.Size().x * n.scale >= screen.x - 1 && n.rect.Size().y * n.scale >= screen.y - 1;
            elements.push_back(e);
        }
    }
    out["elements"] = elements;
    if (engine::SceneObject* band = Find(TOP_BAND))
        if (auto r = engine::CanvasLayout::RectOf(*band, screen))
            if (auto* canvas = engine::CanvasLayout::CanvasOf(*band))
                out["topBand"] = screen.y - r->min.y * canvas->ScaleFactor(screen);

    auto* camera = engine::SceneCamera::Main();
    Player* player = ThePlayer();
    if (!camera || !player) return out;
    auto toPicture = [&](glm::vec3 world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return json::array({s.x, screen.y - s.y, s.z});
    };
    // The character's box, feet to head, shoulders wide.
    glm::vec2 lo(1e9f), hi(-1e9f);
    // The bits of i pick the corner: 5 is binary 101, giving x 0.45, y 0, z 0.3. All eight are
    // projected because the view decides which ones are outermost.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? 0.45f : -0.45f, (i & 2) ? 2.0f : 0.0f, (i & 4) ? 0.3f : -0.3f);
        glm::vec3 s = camera->WorldToScreenPoint(player->GetTransform().TransformPoint(corner));
        lo = glm::min(lo, glm::vec2(s.x, screen.y - s.y));
        hi = glm::max(hi, glm::vec2(s.x, screen.y - s.y));
    }
    out["character"] = json::array({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    if (LevelModel* model = player->Model()) {
        // The clamp matters: a negative platform cast to size_t would become huge and skip the
        // loop. The search starts at the current platform and stops at the first with a hoop; if
        // none has one, "ring" is absent.
        for (size_t i = static_cast<size_t>(std::max(model->CurrentPlatform(), 0)); i < model->PlatformCount(); ++i) {
            auto hoops = model->PlatformAt(i).Object().GetComponentsInChildren<WinHoop>();
            if (hoops.empty()) continue;
            out["ring"] = toPicture(hoops.front()->Position());
            break;
        }
    }
    return out;
}

} // namespace hoophop
