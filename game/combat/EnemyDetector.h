#pragma once
// On a collider of an enemy that the player's detector can touch: wakes its enemy.
//
// Authored fields:
//   _enemy  the enemy it wakes
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/combat/Enemy.h"

namespace hoophop {

class Player;

class EnemyDetector : public engine::Component {
    HH_COMPONENT(EnemyDetector)
public:
    void StartFollowing(Player* player) { _enemy->StartFollowing(player); }
    Enemy* Woken() const { return _enemy.Get(); }
    void VisitFields(engine::FieldVisitor& v) override { v("_enemy", _enemy); }

private:
    engine::Handle<Enemy> _enemy;
};

} // namespace hoophop
