/*
 * Runs an enemy from discovery to death. StartFollowing launches a sequence that stores the player
 * and, after the wait, sets the following flag that lets OnUpdate turn and move the root; the
 * balance operations flip that same flag. Ball contacts arrive through relays subscribed in
 * OnCreate, and head and body hits are counted apart but advance one shared head index until
 * either count reaches its limit and Die runs.
 */
#include "game/combat/Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "game/combat/Player.h"
#include "game/level/DataManager.h"
#include "game/level/Projectile.h"

namespace hoophop {

void Enemy::OnCreate() {
    // Fetched first, because the animator speed and the reserve below already read it.
    _data = &DataManager::Instance().GameData().GameplayData();
    _animator->SetFloat(Speed, _data->SpeedChasing());
    _headCollider->CollisionEnter.Subscribe({this, &Enemy::OnHeadCollisionEnter});
    for (auto& relay : _restBodyColliders) relay->CollisionEnter.Subscribe({this, &Enemy::OnBodyCollisionEnter});
    // The floor of 1 keeps a zero or negative hit limit from turning into a huge size in the cast.
    _projectileIds.clear();
    // A ball's hit is remembered in play; the last one knocks the enemy down.
    _projectileIds.reserve(static_cast<size_t>(std::max(_data->NumHitsOnBodyToDie(), 1)));
    ChangeHead();
}

void Enemy::OnDestroy() {
    _headCollider->CollisionEnter.Unsubscribe({this, &Enemy::OnHeadCollisionEnter});
    for (auto& relay : _restBodyColliders) relay->CollisionEnter.Unsubscribe({this, &Enemy::OnBodyCollisionEnter});
}

void Enemy::StartFollowing(Player* player) { RunAsync(FollowSequence(player)); }

engine::Sequence Enemy::FollowSequence(engine::Handle<Player> player) {
    // A guard leaves before the player is stored, so Hunting() stays false and OnUpdate returns at
    // its first line.
    if (!_follows) {
        _animator->SetTrigger(Defend);
        co_return;
    }
    // Stored before the wait, so the fall check in OnUpdate already runs while the enemy is still
    // standing.
    _player = player;
    // Only whole seconds count: 1.9 s waits one second, anything below 1 s not at all.
    int wait = static_cast<int>(std::trunc(_data->WaitTimeToStartChasing())) * 1000;
    if (wait > 0) co_await engine::Delay(wait);
    _following = true;
    _animator->SetTrigger(Walk);
}

void Enemy::OnUpdate() {
    if (_playerPrefab == nullptr || _player == nullptr) return;
    engine::Transform& mover = _playerPrefab->GetTransform();
    if (_following) {
        glm::vec3 target = _player->GetTransform().Position();
        glm::vec3 to = target - mover.Position();
        // With the player practically at the same point there is no direction to look in, so the
        // old rotation is kept.
        if (glm::dot(to, to) > 1e-10f) mover.SetRotation(engine::MathX::LookRotation(to, glm::vec3(0, 1, 0)));
        // It walks up to the player and stops in front of it, never into its body.
        glm::vec2 across(to.x, to.z);
        float step = engine::Time::DeltaTime() * _data->SpeedChasing();
        // Distance is measured on the ground plane, ignoring height. At 2.05 units away with a
        // stop distance of 2, room is 0.05, so a step of 0.1 is cut to 0.05.
        float room = glm::length(across) - _data->ChaseStopDistance();
        if (room > 0.0f)
            mover.SetPosition(mover.Position() + engine::MathX::Normalized(mover.Forward()) * std::min(step, room));
    }
    // Checked whether or not the enemy is walking, so one that has lost its balance is still
    // removed when it drops.
    if (mover.Position().y < FALL_HEIGHT) DieFalling();
}

void Enemy::OnHeadCollisionEnter(engine::SceneObject*, const engine::Collision& e) {
    if (e.otherObject && e.otherObject->GetComponent<Projectile>()) GetHitInHead();
}

void Enemy::OnBodyCollisionEnter(engine::SceneObject* sender, const engine::Collision& e) {
    if (_dead) return;
    if (!e.otherObject) return;
    auto* ball = e.otherObject->GetComponent<Projectile>();
    if (!ball) return;
    uint64_t id = ball->Id();
    // One ball can touch several body parts or bounce back, so its id counts only once.
    if (!ball->CanMakeDamage() || std::find(_projectileIds.begin(), _projectileIds.end(), id) != _projectileIds.end())
        return;
    engine::Log::Info("BALL ID " + std::to_string(id));
    engine::Log::Info("SENDER ", sender ? std::string_view(sender->Name()) : std::string_view());
    ++_hitsOnBody;
    // With a limit of 3, the first two balls each advance the head and the third calls Die,
    // leaving the head as it is.
    if (_hitsOnBody < _data->NumHitsOnBodyToDie()) {
        ++_currentHead;
        ChangeHead();
    } else {
        Die();
    }
    _projectileIds.push_back(id);
}

void Enemy::GetHitInHead() {
    ++_numHitsOnHead;
    if (_numHitsOnHead >= _data->NumHitsOnHeadToDie()) {
        Die();
    } else {
        ++_currentHead;
        ChangeHead();
    }
}

void Enemy::ChangeHead() {
    // Once the index runs past the last model, the head shown last stays on; with two heads, index
    // 2 changes nothing.
    if (_currentHead < 0 || static_cast<size_t>(_currentHead) >= _listOfHeads.size()) return;
    for (size_t i = 0; i < _listOfHeads.size(); ++i) _listOfHeads[i]->SetActive(static_cast<int>(i) == _currentHead);
}

void Enemy::Die() {
    // Set before DieAction, so a callback that asks Dead() gets true.
    _dead = true;
    if (DieAction) DieAction();
    _ragdoll->SetDead();
    engine::MaterialAsset* dead = _data->DeadMAterial();
    for (auto& r : _renderers) r->FillSharedMaterials(dead);
}

void Enemy::DieFalling() {
    // The callback runs before the object is handed to the scene for destruction.
    if (DieAction) DieAction();
    Object().GetScene().Destroy(Object());
}

void Enemy::LoseBalance() {
    engine::Log::Info("LoseBalance");
    // The player is kept, so RegainBalance resumes the chase at once without another wait.
    _following = false;
}

void Enemy::RegainBalance() {
    engine::Log::Info("RegainBalance");
    _following = true;
}

void Enemy::VisitFields(engine::FieldVisitor& v) {
    v("_follows", _follows);
    v("_playerPrefab", _playerPrefab);
    v("_animator", _animator);
    v("_ragdoll", _ragdoll);
    v("_headCollider", _headCollider);
    v("_restBodyColliders", _restBodyColliders);
    v("_listOfHeads", _listOfHeads);
    v("_renderers", _renderers);
}

void Enemy::DescribeOperations(engine::OperationTable& t) {
    t.Add("LoseBalance", [this] { LoseBalance(); });
    t.Add("RegainBalance", [this] { RegainBalance(); });
    t.Add("Die", [this] { Die(); });
    t.Add("DieFalling", [this] { DieFalling(); });
}

} // namespace hoophop
