#pragma once
// What a colour or alpha tween can drive: interface graphics and canvas groups implement these.
#include <glm/glm.hpp>

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual glm::vec4 GetColor() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
};

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

} // namespace engine
