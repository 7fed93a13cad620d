#pragma once
// Movement, timing and enemy tuning, and the player template.
//
// Authored fields:
//   _normalSpeed                              walking speed between waypoints, units/s
//   _jumpingSpeed                             duration of a platform jump, s
//   _jumpYMax                                 height of the jump arc, units (times the curve)
//   _lookingAtTime                            duration of the player's turn, s
//   _timeWaitingAfterMovingToNextPlatform     pause after a basket before jumping on, s
//   _speedChasing                             enemy chase speed, units/s
//   _waitTimeToStartChasing                   delay between discovery and chase, s
//   _chaseStopDistance                        a chasing enemy stops this far from the player
//                                             (across the ground), in front of it, units
//   _numHitsOnHeadToDie, _numHitsOnBodyToDie  hits that kill an enemy
//   _minChaseSeconds                          the fair clock: the least time, s, from the player's
//                                             landing to a chaser reaching a player who never taps
//                                             it, on the first level of the order of play
//   _minChaseSecondsPerLevel                  what the fair clock rises by each level after it, s
//   _deadMAterial                             the look of a dead enemy
//   _animationBeetweenPlarfromsCurve          jump height profile over progress 0..1
//   _player                                   the player template
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "engine/render/MaterialAsset.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class GameplayData : public engine::Asset {
    HH_ASSET(GameplayData)
public:
    float NormalSpeed() const { return _normalSpeed; }
    float JumpingSpeed() const { return _jumpingSpeed; }
    float JumpYMax() const { return _jumpYMax; }
    float LookingAtTime() const { return _lookingAtTime; }
    float TimeWaitingAfterMovingToNextPlatform() const { return _timeWaitingAfterMovingToNextPlatform; }
    float SpeedChasing() const { return _speedChasing; }
    float WaitTimeToStartChasing() const { return _waitTimeToStartChasing; }
    float ChaseStopDistance() const { return _chaseStopDistance; }
    int NumHitsOnHeadToDie() const { return _numHitsOnHeadToDie; }
    int NumHitsOnBodyToDie() const { return _numHitsOnBodyToDie; }
    // The fair clock of the level at this place (from 0) of the order of play, seconds.
    float MinChaseSeconds(size_t levelIndex) const {
        return _minChaseSeconds + _minChaseSecondsPerLevel * static_cast<float>(levelIndex);
    }
    engine::MaterialAsset* DeadMAterial() const { return _deadMAterial.Get(); }
    const engine::AnimationCurve& AnimationBeetweenPlarfromsCurve() const { return _animationBeetweenPlarfromsCurve; }
    // The player template's root object (it carries the Player).
    engine::SceneObject& PlayerTemplate() const { return *_player; }

    void VisitFields(engine::FieldVisitor& v) override;

    float _normalSpeed = 0;
    float _jumpingSpeed = 0;
    float _jumpYMax = 0;
    float _lookingAtTime = 0;
    float _timeWaitingAfterMovingToNextPlatform = 0;
    float _speedChasing = 0;
    float _waitTimeToStartChasing = 0;
    float _chaseStopDistance = 0;
    int _numHitsOnHeadToDie = 0;
    int _numHitsOnBodyToDie = 0;
    float _minChaseSeconds = 0;
    float _minChaseSecondsPerLevel = 0;
    engine::Handle<engine::MaterialAsset> _deadMAterial;
    engine::AnimationCurve _animationBeetweenPlarfromsCurve;
    engine::Handle<engine::SceneObject> _player;
};

} // namespace hoophop
