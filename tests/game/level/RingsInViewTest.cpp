// Every platform of every level of the order of play, at every window shape the game is laid out
// for, as the player stands there: the next real ring and the decoys beside it inside the free
// part of the screen the camera's framing reports, and no scenery between the eye and the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/ui/CanvasSystem.h"
#include "game/combat/Enemy.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/level/GameData.h"
#include "game/play/CameraFraming.h"
#include "game/play/LevelManager.h"
#include "game/tools/ScreenshotResolutions.h"
#include "tests/support/DataFixture.h"

using namespace hoophop;

namespace {

// Whether the segment a..b passes through the unit cube a renderer's transform makes its box of.
bool Crosses(const engine::Transform& t, glm::vec3 a, glm::vec3 b) {
    // In the cube's own space its faces lie at -0.5 and 0.5 on each axis. Fractions along the
    // segment survive the change of space, so lo and hi hold the stretch of a..b, from 0 to 1,
    // that is still inside every axis looked at so far.
    glm::vec3 p = t.InverseTransformPoint(a), q = t.InverseTransformPoint(b), d = q - p;
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k < 3; ++k) {
        // Running parallel to this pair of faces, the segment is either outside them along its
        // whole length or not limited by them; dividing by d here would blow up.
        if (std::abs(d[k]) < 1e-9f) {
            if (p[k] < -0.5f || p[k] > 0.5f) return false;
            continue;
        }
        // The fractions at which the segment meets the two faces: from -2 to 2 on this axis, d is
        // 4 and they are 0.375 and 0.625. A segment running the other way meets them in reverse
        // order, hence the swap.
        float t0 = (-0.5f - p[k]) / d[k], t1 = (0.5f - p[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        // The stretches of the axes no longer overlap, so at no point is the segment inside all
        // three at once.
        if (lo > hi) return false;
    }
    return true;
}

struct RingsInViewTest : test::DataFixture {
    engine::CanvasSystem canvas;
    // A test sets tap; the input hook turns it into a press on the next frame and a release on the
    // one after, using release to carry it over.
    bool tap = false, release = false;

    void SetUp() override {
        // The input state is shared by the whole process, so it is reset here and again on the way
        // out to keep pointer and screen size from leaking between tests.
        engine::Input::State() = engine::InputState{};
        engine.AddInputHook([this] {
            auto& s = engine::Input::State();
            s.BeginFrame();
            if (release) s.PointerUp({10, 10});
            if (tap) s.PointerDown({s.ScreenSize().x * 0.5f, s.ScreenSize().y * 0.45f});
            // Copied before tap is cleared, so press and release fall on different frames and one
            // tap gives exactly one of each.
            release = tap;
            tap = false;
        });
        canvas.Install(engine);
    }
    void TearDown() override { engine::Input::State() = engine::InputState{}; }

    // What is wrong with the view from where the player stands now; empty when all is in view.
    std::vector<std::string> Faults(const LevelModel& model, glm::vec2 screen) {
        std::vector<std::string> faults;
        auto* camera = engine::SceneCamera::Main();
        auto* framing = camera ? camera->Object().GetComponent<CameraFraming>() : nullptr;
        // Nothing below can be measured without the framing, so its absence is reported as a fault
        // rather than passing as a clear view.
        if (!framing) return {"no framed camera"};
        CameraFraming::Window window = framing->FreeWindow(screen);
        auto inWindow = [&](glm::vec3 world, const std::string& what) {
            glm::vec3 s = camera->WorldToScreenPoint(world);
            glm::vec2 v(s.x / screen.x, s.y / screen.y);
            const float slack = 0.01f;
            // The window is in fractions of the screen, so pixels are divided by its size first.
            // With a right edge at 0.9, a ring at 0.905 passes and one at 0.92 does not. A depth
            // of zero or less is behind the camera, where x and y could still look in range.
            if (s.z <= 0 || v.x < window.min.x - slack || v.x > window.max.x + slack || v.y < window.min.y - slack ||
                v.y > window.max.y + slack)
                faults.push_back(what + " at (" + std::to_string(v.x) + ", " + std::to_string(v.y) +
                                 ") of the screen, outside the free part");
        };
        size_t current = static_cast<size_t>(model.CurrentPlatform());
        const engine::SceneObject& platform = model.PlatformAt(current).Object();
        for (const WinHoop* hoop : platform.GetComponentsInChildren<WinHoop>()) inWindow(hoop->Position(), "the ring");
        // Decoys are measured at the centre of their box collider, not at their origin; one
        // without a box on its own object is skipped.
        for (const LoseHoop* decoy : platform.GetComponentsInChildren<LoseHoop>())
            if (auto* box = decoy->Object().GetComponent<engine::BoxCollider>())
                inWindow(decoy->GetTransform().TransformPoint(box->Center()), "a decoy ring");
        // Scenery: every piece of the level that is no platform's.
        glm::vec3 eye = camera->GetTransform().Position();
        engine::SceneObject* root = LevelManager::Instance().LevelRoot();
        for (const WinHoop* hoop : platform.GetComponentsInChildren<WinHoop>())
            for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
                // The walk starts at the renderer's own object and climbs to the top, so anything
                // under a platform, this one or another, or under the player is not scenery.
                bool onPlatform = false;
                for (const engine::SceneObject* o = &r->Object(); o && !onPlatform; o = o->Parent())
                    onPlatform = o->GetComponent<Platform>() != nullptr || o->GetComponent<Player>() != nullptr;
                // Pieces at half opacity or less do not count as hiding the ring. The box tested
                // is the unit cube under the renderer's transform, whatever the shape of its mesh.
                if (!onPlatform && r->opacity > 0.5f && Crosses(r->GetTransform(), eye, hoop->Position()))
                    faults.push_back("the ring is behind '" + r->Object().Name() + "'");
            }
        return faults;
    }
};

} // namespace

TEST_F(RingsInViewTest, EveryPlatformOfEveryLevelAtEveryShape) {
    auto& game = Asset<GameData>("config/game");
    auto& shapes = Asset<ScreenshotResolutions>("config/screenshot_resolutions");
    const size_t levels = game.LevelsData().LevelsToPlay().size();
    ASSERT_GT(levels, 0u);
    ASSERT_FALSE(shapes.resolutions.empty());
    auto& basket = Asset<VoidEventSO>("channels/basket");
    LoadScene();
    Frames(2);
    // Counts the platforms looked at, so that a walk which never lands anywhere cannot pass as a
    // clean run.
    int checked = 0;
    for (const ScreenshotResolution& shape : shapes.resolutions) {
        glm::vec2 screen(static_cast<float>(shape.width), static_cast<float>(shape.height));
        // The same size goes to the framing in Faults, so projected pixels and the free window
        // refer to one screen.
        engine::Input::State().SetScreenSize(screen);
        for (size_t level = 0; level < levels; ++level) {
            LevelManager::Instance().persistentLevel.SetValue(static_cast<int>(level));
            Asset<VoidEventSO>("channels/load_menu").Invoke();
            LevelManager::Instance().Restart();
            Frames(10);
            tap = true;
            // Two frames, one for the press and one for the release.
            Frames(2);
            LevelModel* model = LevelManager::Instance().CurrentLevelModel();
            ASSERT_NE(model, nullptr);
            Player* player = LevelManager::Instance().LevelRoot()->GetComponentInChildren<Player>();
            ASSERT_NE(player, nullptr);
            // Starting at 0 leaves the first platform out: the player is neither checked there nor
            // sent on by a basket.
            int last = 0;
            // A limit on turns, 5400 of them, so that a stuck player ends in the failure below the
            // loop instead of hanging. The frames run inside a check are not counted.
            for (int frame = 0; frame < 60 * 90; ++frame) {
                int at = model->CurrentPlatform();
                // Stops at the finish before checking it: with five platforms the ones checked are
                // 1, 2 and 3.
                if (static_cast<size_t>(at) + 1 >= model->PlatformCount()) break;
                if (at != last && !player->MovingToNextPlatform()) {
                    // Stood on, with the camera settled on its framing: the enemies are no part of it.
                    for (Enemy* e : LevelManager::Instance().LevelRoot()->GetComponentsInChildren<Enemy>())
                        if (!e->Dead()) e->Die();
                    Frames(60);
                    for (const std::string& fault : Faults(*model, screen))
                        ADD_FAILURE() << shape.name << ", level " << level + 1 << ", platform " << at << ": "
                                      << fault;
                    ++checked;
                    // Marks this platform as done before the basket sends the player on. Without
                    // it, frames spent still standing here would check it again and raise the
                    // basket a second time.
                    last = at;
                    basket.Invoke();
                }
                Frames(1);
            }
            // Reached both after arriving and after running out of turns; only the index of the
            // last platform tells the two apart.
            EXPECT_EQ(static_cast<size_t>(model->CurrentPlatform()) + 1, model->PlatformCount())
                << shape.name << ", level " << level + 1 << ": the walk did not reach the finish";
        }
    }
    EXPECT_GT(checked, 0);
}
