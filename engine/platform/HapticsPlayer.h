#pragma once
// Short vibrations for feedback: a success or failure pattern, or an impact of some weight.
namespace engine {

enum class HapticKind { Success, Failure, LightImpact, MediumImpact, HeavyImpact };

class HapticsPlayer {
public:
    virtual ~HapticsPlayer() = default;
    virtual void Play(HapticKind kind) = 0;
};

} // namespace engine
