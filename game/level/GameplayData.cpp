#include "game/level/GameplayData.h"

namespace hoophop {

void GameplayData::VisitFields(engine::FieldVisitor& v) {
    v("_normalSpeed", _normalSpeed);
    v("_jumpingSpeed", _jumpingSpeed);
    v("_jumpYMax", _jumpYMax);
    v("_lookingAtTime", _lookingAtTime);
    v("_timeWaitingAfterMovingToNextPlatform", _timeWaitingAfterMovingToNextPlatform);
    v("_speedChasing", _speedChasing);
    v("_waitTimeToStartChasing", _waitTimeToStartChasing);
    v("_chaseStopDistance", _chaseStopDistance);
    v("_numHitsOnHeadToDie", _numHitsOnHeadToDie);
    v("_numHitsOnBodyToDie", _numHitsOnBodyToDie);
    v("_minChaseSeconds", _minChaseSeconds);
    v("_minChaseSecondsPerLevel", _minChaseSecondsPerLevel);
    v("_deadMAterial", _deadMAterial);
    v("_animationBeetweenPlarfromsCurve", _animationBeetweenPlarfromsCurve);
    v("_player", _player);
}

} // namespace hoophop
