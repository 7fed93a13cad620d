#pragma once
// A pressable piece of interface. A press over it followed by a release over it, while it is
// still active and interactable, clicks it: its onClick bindings are called in order, each on
// its own, so one that fails is logged and the rest still run. Pressing needs a graphic that
// takes the pointer on the button's object or below it.
//
// Authored fields:
//   onClick         the calls a click makes, in order
//   interactable    false: it ignores the pointer (and so do buttons under a group with
//                   interactable off)
//   targetGraphic   the image or text tinted while pressed or disabled; none: the first graphic
//                   on the button's own object
//   pressedColor    tint while held down
//   disabledColor   tint while not interactable
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace engine {

class UiGraphic;

class Button : public Component {
    HH_COMPONENT(Button)
public:
    std::vector<Binding> onClick;
    bool interactable = true;
    Handle<Component> targetGraphic;
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own switch and every canvas group above it agree.
    bool IsInteractable() const;
    // Calls the bindings, as a click does, whatever the pointer did.
    void Click();
    // Held down by a pointer right now (the canvas sets this).
    bool IsPressed() const { return _pressed; }
    void SetPressed(bool pressed) { _pressed = pressed; }

    // The graphic that shows the button's state; none if there is no graphic to tint.
    const UiGraphic* TargetGraphic() const;
    // The tint its graphic is drawn with now.
    glm::vec4 CurrentTint() const;

    void VisitFields(FieldVisitor& v) override;
    void DescribeOperations(OperationTable& t) override;

protected:
    void OnPrepare() override;

private:
    bool _pressed = false;
};

} // namespace engine
