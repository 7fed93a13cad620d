#pragma once
// Fades the hoops out of the way when one stands between the camera and the character (the
// backboard and ring of a hoop the player has just scored on, as the camera sweeps past them on
// the hop), so the character is never hidden; they come back as soon as the view is clear. The
// platforms and the ground never rise above the character from the camera's height and are
// left alone. On the object of the camera.
//
// Authored fields:
//   _player       the character that must stay visible
//   _fadedOpacity what is left of an obstructing object's opacity (0..1)
//   _fadeSpeed    opacity per second, out and back in
//   _largestPiece pieces bigger than this (world units, half their middle size) are ground or
//                 backdrop and never fade
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Player.h"

namespace hoophop {

class ObstructionFader : public engine::Component {
    HH_COMPONENT(ObstructionFader)
public:
    // Whether a sphere (centre, radius) stands in the way from `eye` to `target`: its centre is
    // nearer the eye than the target is and it crosses the segment between them, or the eye is
    // inside it.
    static bool Obstructs(glm::vec3 eye, glm::vec3 target, glm::vec3 centre, float radius);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    bool InTheWay(const engine::MeshRenderer& renderer, glm::vec3 eye) const;

    engine::Handle<Player> _player;
    float _fadedOpacity = 0.2f;
    float _fadeSpeed = 10.0f;
    float _largestPiece = 4.0f;
    // The hoops' pieces under the level root (only they can stand in the way), kept while the
    // scene's version says no component, activation or parent changed.
    std::vector<engine::MeshRenderer*> _pieces;
    const engine::SceneObject* _piecesRoot = nullptr;
    uint64_t _piecesVersion = 0;
    // The pieces in the way now, kept while neither the view (eye, targets) nor a piece has moved
    // since they were worked out.
    std::vector<engine::MeshRenderer*> _inTheWay;
    uint64_t _piecesPlaced = 0;
    glm::vec3 _eye{0.0f};
    float _largestPieceThen = -1.0f;
    std::vector<engine::Handle<engine::MeshRenderer>> _faded; // not fully opaque now
    glm::vec3 _targets[3]{};

    void FindPieces(const engine::SceneObject& root);
};

} // namespace hoophop
