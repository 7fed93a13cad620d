#pragma once
// The player character: stands on a waypoint, jumps along an arc to the first waypoint of the
// next platform when the level starts and after every basket, walks between waypoints on the
// debug key P, and turns while it moves. All movement runs on the frame's scaled time step.
//
// Authored fields:
//   _cameraManager       the camera taps are cast through
//   _shootInitialPos     where thrown balls appear
//   _enemiesDetector     the trigger relay around the player that detects enemies
//   _leftHandAnimators, _rightHandAnimators  the hands' throw animations
//   _basketballBall      the ball shown in the hand between throws
//   _winEvent, _basketEvent, _startEvent, _failEvent  channels
//   _shootEvent          tap positions from the tap input
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/combat/CameraManager.h"
#include "game/foundation/base/Manager.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/TriggerColliderActions.h"
#include "game/level/GameData.h"
#include "game/level/LaunchData.h"
#include "game/level/LevelModel.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class Player : public Manager<Player> {
    HH_COMPONENT(Player)
public:
    // Progress within this of the landing point, or a progress of 1, lands a jump.
    static constexpr float JUMP_LANDING_DISTANCE = 1.0f;
    static constexpr float WALK_ARRIVAL_DISTANCE = 0.1f;
    static constexpr int RELEASE_DELAY_MS = 100;
    static inline const int NormalThrow = engine::Animator::StringToHash("NormalThrow");
    static inline const int HoopThrow = engine::Animator::StringToHash("HoopThrow");

    bool CanShoot() const;
    void SetNewBall();
    static LaunchData CalculateLaunchData(glm::vec3 from, glm::vec3 to, float maxDistanceY, float gravity) {
        return LaunchData::Calculate(from, to, maxDistanceY, gravity);
    }

    void Init(std::shared_ptr<LevelModel> levelModel);
    void AddListerners();
    void RemoveListeners();
    void OnStartGame();
    // False when there is nowhere to jump (end of the chain, or the next platform has no
    // waypoints); nothing changes then.
    bool JumpToNextPlatform();
    void GoToNextNode();
    // Puts the player on the first waypoint of the chain's platform `platform` (0 is the start
    // platform) as a jump from the platform before would have left it, ready to throw, ending any
    // jump or walk on the way: a run started at a platform. False, changing nothing, when that
    // platform is not built yet or has no waypoints.
    bool LandOn(size_t platform);
    void OnWin() {}
    void OnFail() {}
    void OnBasket();
    void OnShoot(glm::vec3 screenPosition);
    void OnEnemiesEnter(engine::SceneObject* sender, engine::Collider& other);

    bool MovingToNextPlatform() const { return _movingToNextPlatform; }
    bool MovingToNextNode() const { return _movingToNextNode; }
    bool LookingAt() const { return _lookingAt; }
    bool InBasket() const { return _inBasket; }
    bool InitializedLevel() const { return _initializedLevel; }
    float MovingState() const { return _movingState; }
    glm::vec3 FinishJumpPosition() const { return _finishJumpPosition; }
    glm::quat NextNodeRotation() const { return _nextNodeRotation; }
    engine::SceneObject* Projectiles() const { return _projectiles.Get(); }
    // The balls made with the level for the throws to come, waiting switched off.
    engine::SceneObject* SpareBalls() const { return _spareBalls.Get(); }
    // How many balls a level makes ahead: more throws than this in one level make their balls
    // as they are thrown.
    static constexpr size_t SPARE_BALLS = 48;
    engine::SceneObject* ShootInitialPos() const { return _shootInitialPos.Get(); }
    // The trigger around the player that wakes the enemies it touches.
    TriggerColliderActions* EnemiesDetector() const { return _enemiesDetector.Get(); }
    LevelModel* Model() const { return _levelModel.get(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Sequence BasketSequence();
    engine::Sequence ShootSequence(glm::vec3 shootPos);
    engine::Sequence NewBallSequence();
    Projectile& CreateBall();
    engine::SceneObject& TakeBall();
    void MakeSpareBalls();
    void Land();

    engine::Handle<CameraManager> _cameraManager;
    engine::Handle<engine::SceneObject> _shootInitialPos;
    engine::Handle<TriggerColliderActions> _enemiesDetector;
    engine::Handle<engine::Animator> _leftHandAnimators;
    engine::Handle<engine::Animator> _rightHandAnimators;
    engine::Handle<engine::SceneObject> _basketballBall;
    engine::Handle<VoidEventSO> _winEvent;
    engine::Handle<VoidEventSO> _basketEvent;
    engine::Handle<VoidEventSO> _startEvent;
    engine::Handle<VoidEventSO> _failEvent;
    engine::Handle<Vector3EventSO> _shootEvent;

    engine::Handle<GameData> _data;
    engine::Handle<engine::SceneObject> _projectiles;
    engine::Handle<engine::SceneObject> _spareBalls;
    float _timeSinceLastShoot = 0;
    std::shared_ptr<LevelModel> _levelModel;
    bool _movingToNextPlatform = false;
    glm::vec3 _finishJumpPosition{0.0f};
    float _movingState = 0;
    glm::vec3 _initialJumpPosition{0.0f};
    glm::vec3 _nextNodePosition{0.0f};
    bool _movingToNextNode = false;
    float _time = 0;
    glm::vec3 _initialNodePosition{0.0f};
    float _timeToMoveNextNode = 0;
    bool _lookingAt = false;
    float _timeLokingAt = 0;
    glm::quat _nextNodeRotation{1, 0, 0, 0};
    glm::quat _initialRotation{1, 0, 0, 0};
    bool _shootingAtHoop = false;
    bool _inBasket = false;
    bool _initializedLevel = false;
};

} // namespace hoophop
