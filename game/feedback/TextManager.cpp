/*
 * Offers PlayText to content as two operations, one placed by coordinates and one by a scene
 * object.
 */
#include "game/feedback/TextManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace hoophop {

void TextManager::VisitFields(engine::FieldVisitor& v) { v("pool", pool); }

void TextManager::DescribeOperations(engine::OperationTable& t) {
    using K = engine::OperationTable::ArgKind;
    // The arguments are label, x, y, z, size: size comes last here but second in PlayTextAt.
    t.AddMany("PlayText", {K::String, K::Float, K::Float, K::Float, K::Float}, [this](const engine::OperationArgs& a) {
        PlayText(a.String(0), glm::vec3(a.Float(1), a.Float(2), a.Float(3)), a.Float(4));
    });
    // (label, size, the object to show it at): the label stands at that object's world position.
    t.AddMany("PlayTextAt", {K::String, K::Float, K::Object}, [this](const engine::OperationArgs& a) {
        engine::SceneObject* at = a.Object(2);
        if (!at) throw engine::MissingReference("PlayTextAt needs the object to show the label at");
        // The position is read once, so the label does not follow an object that moves on.
        PlayText(a.String(0), at->GetTransform().Position(), a.Float(1));
    });
}

} // namespace hoophop
