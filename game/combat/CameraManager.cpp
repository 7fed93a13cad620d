/*
 * Exposes the camera reference to field visitors under its authored name.
 */
#include "game/combat/CameraManager.h"

#include "engine/core/Fields.h"

namespace hoophop {

void CameraManager::VisitFields(engine::FieldVisitor& v) { v("_camera", _camera); }

} // namespace hoophop
