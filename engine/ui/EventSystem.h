#pragma once
// The interface's pointer bookkeeping: for each pointer (-1 the mouse, 0.. touches by finger)
// the element it was last found over. The canvas fills it each frame; the pointer-over query
// reads it. Touch entries are dropped on the frame the touch is released. A scene's enabled
// event system is the one its services remember (the last enabled).
#include "engine/core/Component.h"
#include "engine/ui/PointerMap.h"

namespace engine {

class Scene;

class EventSystem : public Component {
    HH_COMPONENT(EventSystem)
public:
    // The running scene's; none when no engine runs or the scene has none enabled.
    static EventSystem* Current();
    static EventSystem* In(const Scene& scene);

    bool IsPointerOverElement(int pointerId) const;
    void SetPointerEnter(int pointerId, Component* element);
    void ClearPointer(int pointerId) { _pointerEnter.Erase(pointerId); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerMap<Handle<Component>> _pointerEnter;
};

} // namespace engine
