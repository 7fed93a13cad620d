#pragma once
// Keeps what the player needs to see in the camera's view at every window shape: the character,
// the ring of the hoop to throw at next, and the living enemies on this platform and the next,
// all below the interface's top band (the coin counter, the X button) and above its bottom band
// (the hints). The camera keeps its authored place behind the character as its resting pose;
// after every frame's updates it turns up or down and sideways by the least angle that centres
// what must be seen in the free part of the screen, and moves back along its view by the least
// distance that fits it all, easing towards that pose. On the object of the camera, a child of
// the player.
//
// Authored fields:
//   _player        the player whose level is framed
//   _topBand       canvas units kept clear at the top of the screen
//   _bottomBand    canvas units kept clear at the bottom
//   _sideMargin    canvas units kept clear at the left and right
//   _maxPullBack   how far the camera may move back from its resting place, world units
//   _maxTurn       how far it may turn from its resting direction, degrees, each way
//   _enemyRange    enemies nearer the player than this are kept in view, world units
//   _followSpeed   how quickly the camera eases to a new framing, per second
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "game/combat/Player.h"

namespace engine {
class BoxCollider;
} // namespace engine

namespace hoophop {

class Enemy;
class WinHoop;
class LoseHoop;

class CameraFraming : public engine::Component {
    HH_COMPONENT(CameraFraming)
public:
    // The framing the camera eases towards: turns from the resting direction and the move back.
    struct Framing {
        float pitch = 0.0f; // degrees, positive looks further down
        float yaw = 0.0f;   // degrees, positive looks to the right
        float pullBack = 0.0f;
    };
    // The free part of the screen, as 0..1 of the screen from the bottom-left.
    struct Window {
        glm::vec2 min{0.0f};
        glm::vec2 max{1.0f};
    };

    // The framing that fits every point into the window, seen from a camera at `rest` with this
    // vertical field of view and aspect (width / height); pure maths, for tests and tools.
    static Framing Solve(const engine::Camera& rest, float aspect, const Window& window,
                         const std::vector<glm::vec3>& points, float maxPullBack, float maxTurn);
    // The camera at `rest` moved by a framing.
    static engine::Camera Apply(const engine::Camera& rest, const Framing& framing);

    // What is kept in view this frame (world points), and the free window on this screen.
    const std::vector<glm::vec3>& FramedPoints() const { return _points; }
    Window FreeWindow(glm::vec2 screenSize) const;
    const Framing& Current() const { return _current; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnPrepare() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void CollectPoints();
    void AddBox(const engine::Transform& t, glm::vec3 centre, glm::vec3 size);

    engine::Handle<Player> _player;
    float _topBand = 100.0f;
    float _bottomBand = 110.0f;
    float _sideMargin = 16.0f;
    float _maxPullBack = 9.0f;
    float _maxTurn = 22.0f;
    float _enemyRange = 14.0f;
    float _followSpeed = 5.0f;

    glm::vec3 _restPosition{0.0f};
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Framing _current;
    bool _snap = true;
    const void* _framedModel = nullptr; // a new level snaps the camera instead of easing
    std::vector<glm::vec3> _points;
    // What is framed besides the character (the next hoop to throw at and its box, the enemies
    // here and on the next platform), found again only when the scene's version, the level or
    // the current platform changes.
    struct FramedHoop {
        WinHoop* hoop;
        engine::BoxCollider* box;
    };
    std::vector<FramedHoop> _framedHoops;
    std::vector<engine::BoxCollider*> _framedBoxes; // the hoops' solid boxes and the decoys' aim boxes
    std::vector<Enemy*> _framedEnemies;
    std::vector<WinHoop*> _hoops;
    std::vector<Enemy*> _enemies;
    std::vector<engine::SceneObject*> _aims;
    std::vector<LoseHoop*> _decoys;
    std::vector<engine::BoxCollider*> _boxes;
    uint64_t _framedVersion = 0;
    const LevelModel* _framedLevel = nullptr;
    size_t _framedPlatform = 0;

    void FindFramed(const LevelModel& model, size_t current);
};

} // namespace hoophop
