#include "game/play/ObstructionFader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/combat/Hoop.h"
#include "game/combat/Player.h"
#include "game/play/LevelManager.h"

namespace hoophop {

namespace {
// The character's parts that must show, by height: the feet, the middle of the body, the head.
constexpr float TARGET_HEIGHTS[] = {0.25f, 0.9f, 1.65f};
// Bounds are taken a little larger than the piece, so that it starts fading just before it
// comes into the way of a camera sweeping past, not once it covers the character.
constexpr float MARGIN = 1.6f;
} // namespace

bool ObstructionFader::Obstructs(glm::vec3 eye, glm::vec3 target, glm::vec3 centre, float radius) {
    if (glm::distance(eye, centre) <= radius) return true;
    glm::vec3 seg = target - eye;
    float length2 = glm::dot(seg, seg);
    if (length2 <= 0.0f) return false;
    float t = glm::dot(centre - eye, seg) / length2;
    if (t <= 0.0f || t >= 1.0f) return false;
    return glm::distance(eye + seg * t, centre) <= radius;
}

bool ObstructionFader::InTheWay(const engine::MeshRenderer& r, glm::vec3 eye) const {
    const engine::Transform& t = r.GetTransform();
    // The built-in meshes fit in a unit cube: half its diagonal, scaled, holds the whole mesh.
    glm::vec3 scale = glm::abs(t.LossyScale());
    float radius = 0.5f * glm::length(scale);
    // Long thin pieces (a platform's deck) would get a sphere far too big: use the middle size.
    float sides[3] = {scale.x, scale.y, scale.z};
    std::sort(sides, sides + 3);
    radius = std::min(radius, 0.5f * std::sqrt(2.0f) * sides[1]);
    // The ground and the backdrop surround everything; they are never in the way.
    if (radius > _largestPiece) return false;
    glm::vec3 centre = t.Position();
    radius *= MARGIN;
    for (const glm::vec3& target : _targets)
        if (Obstructs(eye, target, centre, radius)) return true;
    return false;
}

void ObstructionFader::FindPieces(const engine::SceneObject& root) {
    root.GetComponentsInChildren<engine::MeshRenderer>(_pieces);
    // The character's own parts and what it carries are never faded. Only a hoop's pieces stand
    // up high enough to cover the character from the camera's height; the platforms and the
    // ground stay below it.
    std::erase_if(_pieces, [](engine::MeshRenderer* r) { return !r->Object().GetComponentInParent<Hoop>(); });
    _piecesRoot = &root;
    _piecesVersion = root.GetScene().Version();
    // Room for every piece in the way at once, so a camera move in play grows nothing.
    _inTheWay.reserve(_pieces.size());
    _faded.reserve(_pieces.size());
}

void ObstructionFader::OnLateUpdate() {
    Player* player = _player.Get();
    engine::SceneObject* root = LevelManager::Instance().LevelRoot();
    float step = _fadeSpeed * engine::Time::DeltaTime();
    glm::vec3 eye = GetTransform().Position();
    if (player && root) {
        const engine::Transform& body = player->GetTransform();
        bool viewMoved = eye != _eye || _largestPiece != _largestPieceThen;
        for (size_t i = 0; i < std::size(TARGET_HEIGHTS); ++i) {
            glm::vec3 target = body.TransformPoint(glm::vec3(0.0f, TARGET_HEIGHTS[i], 0.0f));
            viewMoved = viewMoved || target != _targets[i];
            _targets[i] = target;
        }
        bool rebuilt = false;
        if (root != _piecesRoot || root->GetScene().Version() != _piecesVersion) {
            FindPieces(*root);
            rebuilt = true;
        }
        // The newest change to any piece's placement: the pieces have moved when it grows.
        uint64_t placed = 0;
        for (const engine::MeshRenderer* r : _pieces) placed = std::max(placed, r->GetTransform().ChainVersion());
        if (viewMoved || rebuilt || placed != _piecesPlaced) {
            _inTheWay.clear();
            for (engine::MeshRenderer* r : _pieces)
                if (InTheWay(*r, eye)) _inTheWay.push_back(r);
            _eye = eye;
            _largestPieceThen = _largestPiece;
            _piecesPlaced = placed;
        }
        for (engine::MeshRenderer* r : _inTheWay) {
            if (r->opacity >= 1.0f) _faded.emplace_back(r);
            r->opacity = std::max(_fadedOpacity, r->opacity - step);
        }
    }
    // Whatever is no longer in the way comes back.
    for (auto& h : _faded) {
        engine::MeshRenderer* r = h.Get();
        if (!r) continue;
        if (player && root && InTheWay(*r, eye)) continue;
        r->opacity = std::min(1.0f, r->opacity + step);
    }
    std::erase_if(_faded, [](const engine::Handle<engine::MeshRenderer>& h) { return !h || h->opacity >= 1.0f; });
}

void ObstructionFader::OnDisable() {
    for (auto& h : _faded)
        if (h) h->opacity = 1.0f;
    _faded.clear();
}

void ObstructionFader::VisitFields(engine::FieldVisitor& v) {
    v("_player", _player);
    v("_fadedOpacity", _fadedOpacity, {0, 1});
    v("_fadeSpeed", _fadeSpeed, {0, engine::MAX_SPEED});
    v("_largestPiece", _largestPiece, {0, engine::MAX_DISTANCE});
}

} // namespace hoophop
