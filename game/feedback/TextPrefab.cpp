#include "game/feedback/TextPrefab.h"

#include "engine/core/Fields.h"
#include "engine/core/MathX.h"
#include "engine/render/SceneCamera.h"

namespace hoophop {

void TextPrefab::VisitFields(engine::FieldVisitor& v) {
    v("text", text);
    v("tween", tween);
}

void TextPrefab::Setup(const std::string& label, const glm::vec3& worldPosition, float size) {
    GetTransform().SetPosition(worldPosition);
    tween->SetTime(0.0f);
    text->text = label;
    text->fontSize = size;
    tween->Play();
    FaceCamera();
}

void TextPrefab::FaceCamera() {
    // Between levels there is no camera (it comes with the player): nothing to face.
    engine::SceneCamera* camera = engine::SceneCamera::Main();
    if (!camera) return;
    GetTransform().SetRotation(engine::MathX::LookRotation(camera->Forward(), glm::vec3(0, 1, 0)));
}

} // namespace hoophop
