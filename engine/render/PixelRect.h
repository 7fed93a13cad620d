#pragma once
// A rectangle on the screen in drawable pixels, from the bottom-left corner (x right, y up).
#include <glm/glm.hpp>

namespace engine {

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

} // namespace engine
