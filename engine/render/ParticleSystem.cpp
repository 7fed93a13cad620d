/*
 * Simulates bursts of particles. Play appends to _live, and OnUpdate then ages, moves and expires
 * those entries before rebuilding _drawn, the list handed to the renderer.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::VisitFields(FieldVisitor& v) {
    v("count", count, {0, MAX_COUNT});
    v("lifetime", lifetime, {0, MAX_SECONDS});
    v("speed", speed, {0, MAX_SPEED});
    v("spread", spread, {0, 1});
    v("gravity", gravity, {-MAX_ACCELERATION, MAX_ACCELERATION});
    v("size", size, {0, MAX_DISTANCE});
    v("colors", colors);
    v("playOnEnable", playOnEnable);
}

void ParticleSystem::Play() {
    ++_plays;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    glm::vec3 origin = GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        // The upward part stays 1, so the vector has length to normalize even at spread 0.
        glm::vec3 dir(unit(_random) * spread, 1.0f, unit(_random) * spread);
        // Maps a draw in -1..1 to 0.6..1 of speed: 0 gives 0.8, or 5.6 at speed 7.
        float s = speed * (0.6f + 0.4f * (unit(_random) * 0.5f + 0.5f));
        glm::vec4 c = colors.empty() ? glm::vec4(1.0f) : colors[static_cast<size_t>(i) % colors.size()];
        _live.push_back({origin, glm::normalize(dir) * s, 0.0f, c});
    }
}

void ParticleSystem::OnUpdate() {
    float dt = Time::DeltaTime();
    _drawn.clear();
    for (auto& p : _live) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Must come before the fade: survivors are younger than lifetime, so a lifetime of 0 is never
    // divided by.
    std::erase_if(_live, [this](const Live& p) { return p.age >= lifetime; });
    for (const auto& p : _live) {
        glm::vec4 c = p.colour;
        c.a *= 1.0f - p.age / lifetime;
        _drawn.push_back({p.position, size, c});
    }
}

} // namespace engine
