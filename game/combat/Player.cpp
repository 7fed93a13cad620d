#include "game/combat/Player.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathX.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyDetector.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/WinHoop.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/DataManager.h"
#include "game/level/Projectile.h"

namespace hoophop {

using engine::MathX::QLerp;

void Player::OnCreate() {
    Manager<Player>::OnCreate();
    _data = &DataManager::Instance().GameData();
    auto& projectiles = Object().GetScene().CreateObject("Projectiles");
    projectiles.SetParent(Object().Parent(), true);
    _projectiles = &projectiles;
    AddListerners();
    engine::Physics::SetGravity(glm::vec3(0, 1, 0) * _data->WeaponsData().GravityShootHoop());
    MakeSpareBalls();
}

void Player::MakeSpareBalls() {
    engine::Scene& scene = Object().GetScene();
    // The level's balls are made now, with the level, under a holder that is switched off: a
    // copy there runs none of its components (no body, no sound) until a throw moves it under
    // the projectiles, which is where a ball made at the throw would start its life too. A throw
    // in play then makes nothing.
    auto& spares = scene.CreateObject("SpareBalls", nullptr, false);
    spares.SetParent(Object().Parent(), true);
    _spareBalls = &spares;
    if (!_data->WeaponsData().HasBallProjectile()) return; // a throw says what is missing
    const engine::SceneObject& ball = _data->WeaponsData().BallProjectile().Object();
    spares.ReserveChildren(SPARE_BALLS);
    _projectiles->ReserveChildren(SPARE_BALLS);
    for (size_t i = 0; i < SPARE_BALLS; ++i) scene.Instantiate(ball, &spares);
}

void Player::OnDestroy() { RemoveListeners(); }

void Player::Init(std::shared_ptr<LevelModel> levelModel) {
    _levelModel = std::move(levelModel);
    GetTransform().SetPosition(_levelModel->GetPlatformPosition());
}

void Player::AddListerners() {
    _winEvent->AddListener({this, &Player::OnWin});
    _failEvent->AddListener({this, &Player::OnFail});
    _shootEvent->Event().AddListener({this, &Player::OnShoot});
    _startEvent->AddListener({this, &Player::OnStartGame});
    _basketEvent->AddListener({this, &Player::OnBasket});
    _enemiesDetector->TriggerEnter.Subscribe({this, &Player::OnEnemiesEnter});
}

// Mirrors AddListerners pair by pair, so a listener added there needs its removal here.
void Player::RemoveListeners() {
    _winEvent->RemoveListener({this, &Player::OnWin});
    _failEvent->RemoveListener({this, &Player::OnFail});
    _shootEvent->Event().RemoveListener({this, &Player::OnShoot});
    _startEvent->RemoveListener({this, &Player::OnStartGame});
    _basketEvent->RemoveListener({this, &Player::OnBasket});
    _enemiesDetector->TriggerEnter.Unsubscribe({this, &Player::OnEnemiesEnter});
}

void Player::OnStartGame() {
    _initializedLevel = true;
    // A start event during a jump still enables shooting but does not restart the jump from
    // mid-air.
    if (!_movingToNextPlatform) JumpToNextPlatform();
}

bool Player::JumpToNextPlatform() {
    // A jump asked for past the end of the chain (a late basket on the finish platform, or a
    // platform not built yet) is ignored rather than failing halfway through its set-up.
    if (!_levelModel || static_cast<size_t>(_levelModel->CurrentPlatform() + 1) >= _levelModel->PlatformCount())
        return false;
    Platform& next = _levelModel->PlatformAt(static_cast<size_t>(_levelModel->CurrentPlatform() + 1));
    if (next.Waypoints().empty()) {
        // The content checks refuse such a platform; one built in code still gets a clear word.
        engine::Log::Error("the platform '" + next.Object().Name() +
                           "' has no waypoints: the player cannot land on it");
        return false;
    }
    _movingToNextPlatform = true;
    // The refusals come before this step because the model is advanced here and not stepped back.
    // The landing position is read afterwards, so that it belongs to the new platform.
    _levelModel->GoToNextPlatfrom();
    _finishJumpPosition = _levelModel->GetPlatformPosition();
    _initialJumpPosition = GetTransform().Position();
    _lookingAt = true;
    _timeLokingAt = 0;
    // Jumps and walks share these turn fields, so a new move replaces a turn in progress and
    // starts from the rotation reached so far.
    _initialRotation = GetTransform().Rotation();
    _nextNodeRotation = engine::MathX::FromToRotation(_initialJumpPosition, _finishJumpPosition);
    return true;
}

void Player::GoToNextNode() {
    // Likewise a walk from a platform's last waypoint has nowhere to go.
    if (!_levelModel || static_cast<size_t>(_levelModel->CurrentPlatform()) >= _levelModel->PlatformCount() ||
        static_cast<size_t>(_levelModel->CurrentNodeInsidePlatform() + 1) >=
            _levelModel->PlatformAt(static_cast<size_t>(_levelModel->CurrentPlatform())).Waypoints().size())
        return;
    _movingToNextNode = true;
    _nextNodePosition = _levelModel->GetNextNodeTransfrom().Position();
    _initialNodePosition = GetTransform().Position();
    // Turns distance into a duration: 6 units at speed 3 take 2 s. OnUpdate divides the time step
    // by it, so long and short walks have the same pace.
    _timeToMoveNextNode = glm::distance(_nextNodePosition, _initialNodePosition) / _data->GameplayData().NormalSpeed();
    _lookingAt = true;
    _initialRotation = GetTransform().Rotation();
    _nextNodeRotation = engine::MathX::FromToRotation(_initialNodePosition, _nextNodePosition);
    _timeLokingAt = 0;
}

bool Player::LandOn(size_t platform) {
    if (!_levelModel || platform >= _levelModel->PlatformCount() || _levelModel->PlatformAt(platform).Waypoints().empty())
        return false;
    // Where the jump here would have started: the last waypoint of the platform before.
    glm::vec3 from = GetTransform().Position();
    if (platform > 0)
        if (const auto& before = _levelModel->PlatformAt(platform - 1).Waypoints(); !before.empty() && before.back())
            from = before.back()->GetTransform().Position();
    _levelModel->GoToPlatform(platform);
    _finishJumpPosition = _levelModel->GetPlatformPosition();
    _movingToNextNode = false;
    _time = 0;
    _lookingAt = false;
    _nextNodeRotation = engine::MathX::FromToRotation(from, _finishJumpPosition);
    GetTransform().SetRotation(_nextNodeRotation);
    _initializedLevel = true;
    Land();
    return true;
}

// Ends a jump on the exact target, since it may be called up to JUMP_LANDING_DISTANCE away.
// Resetting the progress readies the next jump, and clearing _inBasket lets the next basket count.
void Player::Land() {
    GetTransform().SetPosition(_finishJumpPosition);
    _movingToNextPlatform = false;
    _movingState = 0;
    _inBasket = false;
}

void Player::OnUpdate() {
    float dt = engine::Time::DeltaTime();
    const GameplayData& tuning = _data->GameplayData();
    engine::Transform& t = GetTransform();
    _timeSinceLastShoot += dt;

    if (_movingToNextNode) {
        _time += dt / _timeToMoveNextNode;
        glm::vec3 p = engine::MathX::Lerp(_initialNodePosition, _nextNodePosition, _time);
        t.SetPosition(p);
        if (glm::distance(p, _nextNodePosition) <= WALK_ARRIVAL_DISTANCE) {
            t.SetPosition(_nextNodePosition);
            _movingToNextNode = false;
            // GoToNextNode does not reset this progress, so it has to be back at zero here or the
            // next walk would begin at its end.
            _time = 0;
            if (_levelModel->IsFinishNode()) JumpToNextPlatform();
            else _levelModel->ArrivedToNode();
        }
    }

    // A separate test rather than an else: a walk that ends on the finish node can start the jump
    // above and take its first step in this same frame.
    if (_movingToNextPlatform) {
        // JumpingSpeed acts as a duration in seconds: at 2, a step of 0.5 s adds 0.25 to the
        // progress.
        _movingState += dt * (1.0f / tuning.JumpingSpeed());
        float h = tuning.AnimationBeetweenPlarfromsCurve().Evaluate(_movingState) * tuning.JumpYMax();
        // The curve's height is added to a straight line between the ends. Halfway from y 0 to y
        // 4, with a curve value of 1 and JumpYMax 3, the player is at 2 + 3 = 5.
        glm::vec3 p =
            _initialJumpPosition + _movingState * (_finishJumpPosition - _initialJumpPosition) + glm::vec3(0, h, 0);
        t.SetPosition(p);
        // A frame that steps across the whole landing window still lands once progress is done.
        if (glm::distance(p, _finishJumpPosition) <= JUMP_LANDING_DISTANCE || _movingState >= 1.0f) Land();
    }

    if (_lookingAt) {
        _timeLokingAt += dt / tuning.LookingAtTime();
        t.SetRotation(QLerp(_initialRotation, _nextNodeRotation, _timeLokingAt));
        // Cleared after the rotation is set, so the step that reaches full progress is still
        // applied.
        if (_timeLokingAt >= 1.0f) _lookingAt = false;
    }

    // A developer's shortcut through a level; players never have it.
    if (engine::Platform::App().DeveloperKeys() && engine::Input::GetKeyDown("p")) GoToNextNode();
}

void Player::OnBasket() { RunAsync(BasketSequence()); }

engine::Sequence Player::BasketSequence() {
    // Further baskets are dropped while one is waiting or its jump is under way, so a single
    // platform is not skipped by two quick hits.
    if (_inBasket) co_return;
    _inBasket = true;
    engine::Log::Info("OnBASKET");
    float wait = _data->GameplayData().TimeWaitingAfterMovingToNextPlatform();
    // The setting is in seconds and the delay in milliseconds: 1.5 becomes 1500.
    co_await engine::Delay(static_cast<int>(std::nearbyint(wait * 1000.0f)));
    // Only the landing of a jump clears the basket; a jump that cannot start (nothing after this
    // platform yet) must not leave the player deaf to the baskets that follow.
    if (!JumpToNextPlatform()) _inBasket = false;
}

// The timer starts at zero when the player is created, so the first throw waits out the cooldown
// too.
bool Player::CanShoot() const {
    return _timeSinceLastShoot >= _data->WeaponsData().CooldownShootAgain() && _initializedLevel;
}

void Player::OnShoot(glm::vec3 screenPosition) { RunAsync(ShootSequence(screenPosition)); }

engine::SceneObject& Player::TakeBall() {
    engine::SceneObject* spares = _spareBalls.Get();
    if (!spares || spares->ChildCount() == 0)
        return Object().GetScene().Instantiate(_data->WeaponsData().BallProjectile().Object(), _projectiles.Get());
    // The last one: nothing moves up behind it. Its local placement is the template's, as a new
    // copy's would be, and it switches on as it joins the projectiles, as a new copy would.
    engine::SceneObject& ball = spares->GetChild(spares->ChildCount() - 1);
    ball.SetParent(_projectiles.Get(), false);
    return ball;
}

Projectile& Player::CreateBall() {
    auto& ball = TakeBall();
    ball.GetTransform().SetPosition(_shootInitialPos->GetTransform().Position());
    ball.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    Projectile* p = ball.GetComponent<Projectile>();
    if (!p) throw engine::Failure("the ball template '" + ball.Name() + "' carries no Projectile");
    return *p;
}

engine::Sequence Player::ShootSequence(glm::vec3 shootPos) {
    if (!CanShoot()) co_return;
    const WeaponsData& weapons = _data->WeaponsData();
    _shootingAtHoop = false;
    engine::Ray ray = _cameraManager->Camera().ScreenPointToRay(glm::vec2(shootPos));
    glm::vec3 direction = engine::MathX::Normalized(
        engine::MathX::AngleAxis(weapons.ShootLoseForce(), GetTransform().Right()) * ray.direction);
    auto hit =
        engine::Physics::Raycast(ray.origin, ray.direction, weapons.MAXDistanceToShoot(), 1u << Layers::HOOPS_INT);
    if (hit) {
        _shootingAtHoop = true;
        LaunchData launch;
        _rightHandAnimators->SetTrigger(HoopThrow);
        _leftHandAnimators->SetTrigger(NormalThrow);
        // What the ray hit, held safely across the wait.
        engine::Handle<engine::SceneObject> target(hit->collider ? &hit->collider->Object() : nullptr);
        glm::vec3 point = hit->point;
        co_await engine::Delay(RELEASE_DELAY_MS);
        Projectile& ball = CreateBall();
        glm::vec3 from = _shootInitialPos->GetTransform().Position();
        float gravity = weapons.GravityShootHoop();
        if (target) {
            if (auto* win = target->GetComponent<WinHoop>()) launch = win->LaunchFrom(from, gravity);
            else if (auto* lose = target->GetComponent<LoseHoop>())
                launch = CalculateLaunchData(from, point, lose->MAXYHight(), gravity);
        }
        // No arc reaches the target (it is above the apex, or gravity is not downward): a NaN
        // velocity would corrupt the physics world, so the ball is released at rest instead.
        if (!launch.IsFinite()) {
            engine::Log::Info("no launch solution for the throw at '" + (target ? target->Name() : std::string()) +
                              "': the ball is released at rest");
            launch = LaunchData();
        }
        ball.ShootToHoop(launch);
    } else {
        _rightHandAnimators->SetTrigger(NormalThrow);
        _leftHandAnimators->SetTrigger(NormalThrow);
        co_await engine::Delay(RELEASE_DELAY_MS);
        Projectile& ball = CreateBall();
        ball.Shoot(direction, weapons.ShootSpeed());
    }
    _basketballBall->SetActive(false);
    _timeSinceLastShoot = 0;
    SetNewBall();
}

void Player::SetNewBall() { RunAsync(NewBallSequence()); }

engine::Sequence Player::NewBallSequence() {
    co_await engine::Delay(static_cast<int>(std::nearbyint(_data->WeaponsData().CooldownShootAgain() * 1000.0f)));
    _basketballBall->SetActive(true);
}

void Player::OnEnemiesEnter(engine::SceneObject*, engine::Collider& e) {
    auto* detector = e.Object().GetComponent<EnemyDetector>();
    if (!detector) return;
    engine::Log::Info("START FOLLOWING ", detector->Object().Name());
    detector->StartFollowing(this);
}

void Player::VisitFields(engine::FieldVisitor& v) {
    v("_cameraManager", _cameraManager);
    v("_shootInitialPos", _shootInitialPos);
    v("_enemiesDetector", _enemiesDetector);
    v("_leftHandAnimators", _leftHandAnimators);
    v("_rightHandAnimators", _rightHandAnimators);
    v("_basketballBall", _basketballBall);
    v("_winEvent", _winEvent);
    v("_basketEvent", _basketEvent);
    v("_startEvent", _startEvent);
    v("_failEvent", _failEvent);
    v("_shootEvent", _shootEvent);
}

void Player::DescribeOperations(engine::OperationTable& t) {
    // The cast discards the result, so a refused jump passes silently for whoever runs the
    // operation.
    t.Add("JumpToNextPlatform", [this] { (void)JumpToNextPlatform(); });
    t.Add("GoToNextNode", [this] { GoToNextNode(); });
}

} // namespace hoophop
