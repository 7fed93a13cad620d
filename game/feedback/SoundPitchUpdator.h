#pragma once
// The rising pitch of one audio id: each play adds pitchIncrease to the pitch of the next one;
// after timeToReset seconds of scaled time without a play the pitch falls back to 1 (not to
// defaultPitch). Made by SoundManager on the first pitched play of its id, on an object of its
// own named "<audioId>UPDATOR" that survives scene loads.
//
// Fields (set by the creating call; not authored):
//   audioId, defaultPitch (1), pitchIncrease (0.05), maxPitch (2, kept but not applied),
//   timeToReset (0.5 s), currentPitch (the pitch of the next play)
#include <string>

#include "engine/core/Component.h"

namespace hoophop {

class SoundPitchUpdator : public engine::Component {
    HH_COMPONENT(SoundPitchUpdator)
public:
    std::string audioId;
    float defaultPitch = 1.0f;
    float pitchIncrease = 0.05f;
    float maxPitch = 2.0f;
    float timeToReset = 0.5f;
    float currentPitch = 0.0f;

    void Init(std::string audioId, float defaultPitch, float pitchIncrease, float maxPitch, float timeToReset);
    void IncreasePitch();
    float CurrentTime() const { return currentTime; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float currentTime = 0.0f;
};

} // namespace hoophop
