#pragma once
// Which of the 32 layers collide with which. Symmetric; every pair collides until told otherwise.
// A row doubles as the Bullet collision mask of an object on that layer (its group is 1 << layer).
#include <array>
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class LayerMatrix {
public:
    LayerMatrix();

    // Out-of-range layers throw std::out_of_range.
    void Set(int a, int b, bool collide);
    bool Collide(int a, int b) const;
    std::uint32_t Row(int layer) const;

    static void CheckLayer(int layer);

private:
    std::array<std::uint32_t, LAYER_COUNT> _rows;
};

} // namespace engine
