/*
 * Keeps the latest enabled event system as the current one, and the element under each pointer,
 * with no entry for a pointer over nothing.
 */
#include "engine/ui/EventSystem.h"

namespace engine {

EventSystem* EventSystem::Current() { return _current.Get(); }

void EventSystem::OnEnable() { _current = this; }
void EventSystem::OnDisable() {
    // Disabling an older system leaves a newer current one in place.
    if (_current == this) _current = nullptr;
}

bool EventSystem::IsPointerOverElement(int pointerId) const {
    auto it = _pointerEnter.find(pointerId);
    return it != _pointerEnter.end() && it->second != nullptr;
}

void EventSystem::SetPointerEnter(int pointerId, Component* element) {
    if (element) _pointerEnter[pointerId] = element;
    else _pointerEnter.erase(pointerId);
}

} // namespace engine
