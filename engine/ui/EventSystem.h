#pragma once
// The interface's pointer bookkeeping: for each pointer (-1 the mouse, 0.. touches by finger)
// the element it was last found over. The canvas fills it each frame; the pointer-over query
// reads it. Touch entries are dropped on the frame the touch is released.
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class EventSystem : public Component {
    HH_COMPONENT(EventSystem)
public:
    static EventSystem* Current();

    bool IsPointerOverElement(int pointerId) const;
    void SetPointerEnter(int pointerId, Component* element);
    void ClearPointer(int pointerId) { _pointerEnter.erase(pointerId); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unordered_map<int, Handle<Component>> _pointerEnter;
    static inline Handle<EventSystem> _current;
};

} // namespace engine
