/*
 * Holds the next pitch of one id and a countdown. IncreasePitch raises the pitch and refills the
 * countdown; OnUpdate runs it down.
 */
#include "game/feedback/SoundPitchUpdator.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop {

void SoundPitchUpdator::VisitFields(engine::FieldVisitor& v) {
    v("audioId", audioId);
    v("defaultPitch", defaultPitch, {0.01, 100});
    v("pitchIncrease", pitchIncrease, {-100, 100});
    v("maxPitch", maxPitch, {0.01, 100});
    v("timeToReset", timeToReset, {0, engine::MAX_SECONDS});
    v("currentPitch", currentPitch, {0.01, 100});
}

void SoundPitchUpdator::OnCreate() { Object().DontDestroyOnLoad(); }

void SoundPitchUpdator::Init(std::string id, float defaultPitch_, float pitchIncrease_, float maxPitch_,
                             float timeToReset_) {
    audioId = std::move(id);
    defaultPitch = defaultPitch_;
    pitchIncrease = pitchIncrease_;
    maxPitch = maxPitch_;
    timeToReset = timeToReset_;
    // currentTime is left at 0, so unless IncreasePitch follows before the next update, that
    // update sets the pitch to 1.
    currentPitch = defaultPitch;
}

void SoundPitchUpdator::IncreasePitch() {
    // From 1 with an increase of 0.05, quick plays sound at 1, 1.05, 1.1.
    currentPitch += pitchIncrease;
    currentTime = timeToReset;
}

void SoundPitchUpdator::OnUpdate() {
    currentTime -= engine::Time::DeltaTime();
    if (currentTime <= 0.0f) currentPitch = 1.0f;
}

} // namespace hoophop
