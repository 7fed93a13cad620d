#include "engine/ui/Button.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/KeptCopy.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

void Button::VisitFields(FieldVisitor& v) {
    v("onClick", onClick);
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::EffectAt(Object()).interactable; }

void Button::Click() {
    // A copy: a binding may rewrite the list (or destroy this button) while it runs.
    KeptCopy<Binding> calls(onClick);
    for (const Binding& b : calls) Guard(this, "onClick", [&] { b.Call(); });
}

// The first click on a button (a claim, the victory screen's) copies its calls into room made now.
void Button::OnPrepare() { KeptCopy<Binding>::Prepare(onClick); }

const UiGraphic* Button::TargetGraphic() const {
    // A chosen target that is not a UiGraphic gives null; the search below runs only when the
    // handle yields nothing.
    if (Component* c = targetGraphic.Get()) return dynamic_cast<const UiGraphic*>(c);
    for (const auto& c : Object().Components())
        if (auto* g = dynamic_cast<const UiGraphic*>(c.get())) return g;
    return nullptr;
}

glm::vec4 Button::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return _pressed ? pressedColor : glm::vec4(1.0f);
}

void Button::DescribeOperations(OperationTable& t) {
    t.AddBool("SetInteractable", [this](bool on) { interactable = on; });
    t.Add("Click", [this] { Click(); });
}

} // namespace engine
