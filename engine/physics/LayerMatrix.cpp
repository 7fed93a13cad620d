/*
 * Stores one 32-bit row per layer, where bit b of row a says whether the two collide.
 */
#include "engine/physics/LayerMatrix.h"

#include <stdexcept>
#include <string>

namespace engine {

LayerMatrix::LayerMatrix() { _rows.fill(0xFFFFFFFFu); }

void LayerMatrix::CheckLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0..31");
    }
}

// Both rows are written to keep the matrix symmetric: for layers 3 and 5, bit 5 changes in row 3
// and bit 3 in row 5.
void LayerMatrix::Set(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (collide) {
        _rows[a] |= bitB;
        _rows[b] |= bitA;
    } else {
        _rows[a] &= ~bitB;
        _rows[b] &= ~bitA;
    }
}

bool LayerMatrix::Collide(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return (_rows[a] & (1u << b)) != 0;
}

std::uint32_t LayerMatrix::Row(int layer) const {
    CheckLayer(layer);
    return _rows[layer];
}

} // namespace engine
