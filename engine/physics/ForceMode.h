#pragma once
// How Rigidbody::AddForce reads its vector. The numbers are the ones authored content and the
// game's code were written against, so they are kept as they are (3 and 4 are unused).
namespace engine {

enum class ForceMode {
    Force = 0,          // newtons, spread over the next step: mass matters
    Impulse = 1,        // instant change of momentum: mass matters
    VelocityChange = 2, // instant change of velocity: mass ignored
    Acceleration = 5,   // over the next step, mass ignored
};

} // namespace engine
