/*
 * Registers the enabled event system in its scene's services and records which element each
 * pointer is over.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/ServiceTable.h"
#include "engine/loop/Engine.h"

namespace engine {

EventSystem* EventSystem::Current() {
    Engine* running = Engine::CurrentOrNull();
    return running ? In(running->GetScene()) : nullptr;
}
EventSystem* EventSystem::In(const Scene& scene) { return scene.Services().Get<EventSystem>().Get(); }

void EventSystem::OnEnable() { ServiceTable::Of(*this).Get<EventSystem>() = this; }
void EventSystem::OnDisable() {
    // Withdraws only its own registration: with A enabled, then B, disabling A leaves B current.
    Handle<EventSystem>& current = ServiceTable::Of(*this).Get<EventSystem>();
    if (current == this) current = nullptr;
}

bool EventSystem::IsPointerOverElement(int pointerId) const {
    const Handle<Component>* over = _pointerEnter.Find(pointerId);
    // An entry whose handle has become null counts as over nothing.
    return over && *over != nullptr;
}

void EventSystem::SetPointerEnter(int pointerId, Component* element) {
    if (element) _pointerEnter[pointerId] = element;
    else _pointerEnter.Erase(pointerId);
}

} // namespace engine
