#pragma once
// One floating label: a world text and the tween that lifts and fades it (authored). It is
// available exactly when its tween is not playing; a finished label stays where its tween left
// it until it is used again. Every frame it turns so that its forward axis is the main camera's.
//
// Authored fields:
//   text   the label (a WorldText)
//   tween  its animation; it should also hide the label at its end, since nothing else does
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Component.h"
#include "engine/render/WorldText.h"

namespace hoophop {

class TextPrefab : public engine::Component {
    HH_COMPONENT(TextPrefab)
public:
    engine::Handle<engine::WorldText> text;
    engine::Handle<engine::TweenPlayer> tween;

    void Setup(const std::string& label, const glm::vec3& worldPosition, float size);
    bool IsAvailable() const { return !tween->IsPlaying(); }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnUpdate() override { FaceCamera(); }

private:
    void FaceCamera();
};

} // namespace hoophop
