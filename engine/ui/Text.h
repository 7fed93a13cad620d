#pragma once
// A text label of the interface.
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text : public Component, public ColorTarget {
    HH_COMPONENT(Text)
public:
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }
    std::string text;
    float fontSize = 36.0f;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;

    void VisitFields(FieldVisitor& v) override {
        v("text", text);
        v("fontSize", fontSize);
        v("color", color);
        v("alignment", alignment);
        v("bold", bold);
    }
};

} // namespace engine
