#pragma once
// An enemy on a platform: wakes when the player's detector touches its detector, waits, then
// walks straight at the player and stops in front of it (GameplayData's _chaseStopDistance). Balls hitting its head or
// body swap the head for the next damage stage, and after enough hits it dies: the ragdoll goes limp and the skin turns
// dead. Falling below height -5 removes it.
//
// Authored fields:
//   _follows            whether it chases at all (otherwise it only defends when discovered)
//   _playerPrefab       the moving root, turned toward and moved after the player
//   _animator           parameters "Speed" (float), "Walk" and "Defend" (triggers)
//   _ragdoll            the ragdoll controller of its body
//   _headCollider       the contact relay on the head
//   _restBodyColliders  the contact relays on the other body parts
//   _listOfHeads        the head models, one per damage stage
//   _renderers          the body's renderers that take the dead material
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RagdollController.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Player.h"
#include "game/foundation/helpers/TriggerColliderActions.h"
#include "game/level/GameplayData.h"

namespace hoophop {

class Enemy : public engine::Component {
    HH_COMPONENT(Enemy)
public:
    static constexpr float FALL_HEIGHT = -5.0f;
    static inline const int Walk = engine::Animator::StringToHash("Walk");
    static inline const int Defend = engine::Animator::StringToHash("Defend");
    static inline const int Speed = engine::Animator::StringToHash("Speed");

    std::function<void()> DieAction;

    void StartFollowing(Player* player);
    void OnHeadCollisionEnter(engine::SceneObject* sender, const engine::Collision& e);
    void OnBodyCollisionEnter(engine::SceneObject* sender, const engine::Collision& e);
    void GetHitInHead();
    void ChangeHead();
    void Die();
    void DieFalling();
    void LoseBalance();
    void RegainBalance();

    bool Dead() const { return _dead; }
    // The part that walks (where the enemy is now); the enemy's own object when none is authored.
    engine::SceneObject& MovingRoot() const { return _playerPrefab ? *_playerPrefab : Object(); }
    bool Following() const { return _following; }
    // Whether it chases once it finds the player (a guard only defends).
    bool Follows() const { return _follows; }
    // A chaser that has found the player (it may still be waiting to start).
    bool Hunting() const { return _player != nullptr; }
    int HitsOnHead() const { return _numHitsOnHead; }
    int HitsOnBody() const { return _hitsOnBody; }
    int CurrentHead() const { return _currentHead; }
    engine::SceneObject* Mover() const { return _playerPrefab.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Sequence FollowSequence(engine::Handle<Player> player);

    bool _follows = true;
    engine::Handle<engine::SceneObject> _playerPrefab;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::RagdollController> _ragdoll;
    engine::Handle<TriggerColliderActions> _headCollider;
    std::vector<engine::Handle<TriggerColliderActions>> _restBodyColliders;
    std::vector<engine::Handle<engine::SceneObject>> _listOfHeads;
    std::vector<engine::Handle<engine::MeshRenderer>> _renderers;

    engine::Handle<Player> _player;
    bool _following = false;
    engine::Handle<GameplayData> _data;
    int _numHitsOnHead = 0;
    int _currentHead = 0;
    int _hitsOnBody = 0;
    bool _dead = false;
    std::vector<uint64_t> _projectileIds;
};

} // namespace hoophop
