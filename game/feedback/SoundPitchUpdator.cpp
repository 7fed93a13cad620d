/*
 * Holds the pitch of one id's next play: a raise restarts the countdown, and each frame that finds
 * it run out writes 1 again.
 */
#include "game/feedback/SoundPitchUpdator.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop {

void SoundPitchUpdator::OnCreate() { Object().DontDestroyOnLoad(); }

void SoundPitchUpdator::Init(std::string id, float defaultPitch_, float pitchIncrease_, float maxPitch_,
                             float timeToReset_) {
    audioId = std::move(id);
    defaultPitch = defaultPitch_;
    pitchIncrease = pitchIncrease_;
    maxPitch = maxPitch_;
    timeToReset = timeToReset_;
    currentPitch = defaultPitch;
}

void SoundPitchUpdator::IncreasePitch() {
    currentPitch += pitchIncrease;
    currentTime = timeToReset;
}

void SoundPitchUpdator::OnUpdate() {
    // Not held at zero: it goes on falling while idle, until IncreasePitch sets it again.
    currentTime -= engine::Time::DeltaTime();
    if (currentTime <= 0.0f) currentPitch = 1.0f;
}

} // namespace hoophop
