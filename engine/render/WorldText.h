#pragma once
// A label standing at a point of the 3D world, drawn with the interface's font and facing the
// screen squarely (turn its object with the camera; floating text does). It is sized by
// perspective: an em of fontSize x unitsPerPixel world units at its object's place, times the
// object's scale, so it shrinks as it goes away. Drawn over the 3D scene and under the canvas.
// Colour and alpha tweens drive its colour.
//
// Authored fields:
//   text           what it says
//   fontSize       em size in font pixels
//   unitsPerPixel  world units one font pixel takes at the label (0.01: a 60 em is 0.6 units)
//   color          the colour; alpha below 1 is see-through
//   bold           the bold face
//   outline        a dark rim under the letters (width in font pixels; 0 for none)
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"

namespace engine {

class WorldText : public Component, public ColorTarget {
    HH_COMPONENT(WorldText)
public:
    std::string text;
    float fontSize = 60.0f;
    float unitsPerPixel = 0.01f;
    glm::vec4 color{1.0f};
    bool bold = true;
    float outline = 3.0f;

    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }

    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
