/*
 * Pairs each tuning field with its authored name and, for the numbers, with the range passed to
 * the visitor.
 */
#include "game/level/GameplayData.h"

#include "engine/core/Fields.h"

namespace hoophop {

void GameplayData::VisitFields(engine::FieldVisitor& v) {
    v("_normalSpeed", _normalSpeed, {0, engine::MAX_SPEED});
    v("_jumpingSpeed", _jumpingSpeed, {0, engine::MAX_SPEED});
    // The one range here that reaches below zero.
    v("_jumpYMax", _jumpYMax, {-engine::MAX_DISTANCE, engine::MAX_DISTANCE});
    v("_lookingAtTime", _lookingAtTime, {0, engine::MAX_SECONDS});
    v("_timeWaitingAfterMovingToNextPlatform", _timeWaitingAfterMovingToNextPlatform, {0, engine::MAX_SECONDS});
    v("_speedChasing", _speedChasing, {0, engine::MAX_SPEED});
    v("_waitTimeToStartChasing", _waitTimeToStartChasing, {0, engine::MAX_SECONDS});
    v("_chaseStopDistance", _chaseStopDistance, {0, engine::MAX_DISTANCE});
    // Hit counts start at 1, so the member's initial 0 lies outside the authored range.
    v("_numHitsOnHeadToDie", _numHitsOnHeadToDie, {1, engine::MAX_COUNT});
    v("_numHitsOnBodyToDie", _numHitsOnBodyToDie, {1, engine::MAX_COUNT});
    v("_minChaseSeconds", _minChaseSeconds, {0, engine::MAX_SECONDS});
    // MinChaseSeconds adds this once per level index: a base of 10 and a rise of 2 give 16 at
    // index 3. The lower bound of 0 keeps later levels from getting a shorter clock.
    v("_minChaseSecondsPerLevel", _minChaseSecondsPerLevel, {0, engine::MAX_SECONDS});
    v("_deadMAterial", _deadMAterial);
    v("_animationBeetweenPlarfromsCurve", _animationBeetweenPlarfromsCurve);
    v("_player", _player);
}

} // namespace hoophop
