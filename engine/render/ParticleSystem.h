#pragma once
// A burst of particles (confetti, sparks): when played, emits `count` particles from its
// object's position with random velocities, which fall under gravity, fade and vanish after
// their lifetime. Runs on scaled time. Plays by itself when enabled if playOnEnable is set.
//
// Authored fields:
//   count, lifetime (s), speed (units/s), spread (0 straight up .. 1 any direction upward),
//   gravity (units/s², signed), size (units), colors (picked in turn), playOnEnable
#include <algorithm>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Particle.h"

namespace engine {

class ParticleSystem : public Component {
    HH_COMPONENT(ParticleSystem)
public:
    int count = 80;
    float lifetime = 1.6f;
    float speed = 7.0f;
    float spread = 0.6f;
    float gravity = -9.0f;
    float size = 0.18f;
    std::vector<glm::vec4> colors{{1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f}};
    bool playOnEnable = true;

    void Play();
    // Clears what is drawn too, so a stop shows in this frame's picture, not the next one's.
    void Stop() {
        _live.clear();
        _drawn.clear();
    }
    bool IsPlaying() const { return !_live.empty(); }
    // The particles as the renderer draws them.
    const std::vector<Particle>& Particles() const { return _drawn; }
    int PlayCount() const { return _plays; }

    void VisitFields(FieldVisitor& v) override;
    void DescribeOperations(OperationTable& t) override {
        t.Add("Play", [this] { Play(); });
        t.Add("Stop", [this] { Stop(); });
    }

protected:
    // Room for a burst and the one before it still fading, so a play in play grows nothing.
    void OnPrepare() override {
        _live.reserve(static_cast<size_t>(std::max(count, 0)) * 2);
        _drawn.reserve(static_cast<size_t>(std::max(count, 0)) * 2);
    }
    void OnEnable() override {
        if (playOnEnable) Play();
    }
    void OnUpdate() override;

private:
    struct Live {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        glm::vec4 colour;
    };
    std::vector<Live> _live;
    std::vector<Particle> _drawn;
    std::mt19937 _random{12345}; // fixed seed: headless runs stay reproducible
    int _plays = 0;
};

} // namespace engine
