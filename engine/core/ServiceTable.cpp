/*
 * Finds a component's service table by going through its object to its scene.
 */
#include "engine/core/ServiceTable.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

ServiceTable& ServiceTable::Of(const Component& component) { return component.Object().GetScene().Services(); }

} // namespace engine
