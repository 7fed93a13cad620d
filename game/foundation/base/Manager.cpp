/*
 * Holds the part of Manager<T>::Instance() that does not depend on T: the factory pointer carries
 * the type instead.
 */
#include "game/foundation/base/Manager.h"

#include "engine/core/SceneObject.h"

namespace hoophop {

engine::Component& AddService(const std::string& name, std::unique_ptr<engine::Component> (*make)()) {
    engine::SceneObject& object = engine::Engine::Current().GetScene().CreateObject(name);
    return object.AddComponent(make());
}

} // namespace hoophop
