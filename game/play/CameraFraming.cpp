#include "game/play/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneCamera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/combat/Enemy.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/level/LevelModel.h"
#include "game/level/Platform.h"

namespace hoophop {

namespace {
constexpr int SOLVE_ROUNDS = 4;
// Points this close to the camera plane (or behind it) are moved in front by pulling back.
constexpr float NEAREST_DEPTH = 0.5f;

struct Extent {
    float lo = 1e9f, hi = -1e9f;
    void Add(float v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool Empty() const { return lo > hi; }
};

// The least turn (radians) that brings [content] inside [window]; when it cannot fit, the turn
// that centres it (the pull-back does the rest).
float LeastTurn(const Extent& content, float windowLo, float windowHi) {
    if (content.Empty()) return 0.0f;
    if (content.hi - content.lo > windowHi - windowLo) return (content.lo + content.hi - windowLo - windowHi) * 0.5f;
    if (content.hi > windowHi) return content.hi - windowHi;
    if (content.lo < windowLo) return content.lo - windowLo;
    return 0.0f;
}
} // namespace

engine::Camera CameraFraming::Apply(const engine::Camera& rest, const Framing& f) {
    engine::Camera c = rest;
    c.rotation = rest.rotation * glm::angleAxis(glm::radians(f.yaw), glm::vec3(0, 1, 0)) *
                 glm::angleAxis(glm::radians(f.pitch), glm::vec3(1, 0, 0));
    c.position = rest.position - c.Forward() * f.pullBack;
    return c;
}

CameraFraming::Framing CameraFraming::Solve(const engine::Camera& rest, float aspect, const Window& window,
                                            const std::vector<glm::vec3>& points, float maxPullBack, float maxTurn) {
    Framing f;
    if (points.empty() || !(aspect > 0.0f)) return f;
    float tanHalfY = std::tan(glm::radians(rest.fieldOfView) * 0.5f);
    float tanHalfX = tanHalfY * aspect;
    // The window's edges as tangents of the angle off the view axis.
    float tLo = (2.0f * window.min.y - 1.0f) * tanHalfY, tHi = (2.0f * window.max.y - 1.0f) * tanHalfY;
    float sLo = (2.0f * window.min.x - 1.0f) * tanHalfX, sHi = (2.0f * window.max.x - 1.0f) * tanHalfX;
    if (!(tLo < 0.0f && tHi > 0.0f && sLo < 0.0f && sHi > 0.0f)) return f;

    for (int round = 0; round < SOLVE_ROUNDS; ++round) {
        engine::Camera cam = Apply(rest, f);
        glm::quat toView = glm::conjugate(cam.rotation);
        Extent up, side;
        for (const glm::vec3& p : points) {
            glm::vec3 c = toView * (p - cam.position);
            if (c.z < NEAREST_DEPTH) continue;
            up.Add(std::atan2(c.y, c.z));
            side.Add(std::atan2(c.x, c.z));
        }
        // Looking further down raises everything in the view; turning right moves it left.
        f.pitch -= glm::degrees(LeastTurn(up, std::atan(tLo), std::atan(tHi)));
        f.yaw += glm::degrees(LeastTurn(side, std::atan(sLo), std::atan(sHi)));
        f.pitch = std::clamp(f.pitch, -maxTurn, maxTurn);
        f.yaw = std::clamp(f.yaw, -maxTurn, maxTurn);

        // Moving back along the view by d turns a point's tangent y / z into y / (z + d).
        Framing turned = f;
        turned.pullBack = 0.0f;
        cam = Apply(rest, turned);
        toView = glm::conjugate(cam.rotation);
        float need = 0.0f;
        for (const glm::vec3& p : points) {
            glm::vec3 c = toView * (p - cam.position);
            need = std::max(need, NEAREST_DEPTH - c.z);
            need = std::max(need, c.y > 0.0f ? c.y / tHi - c.z : c.y / tLo - c.z);
            need = std::max(need, c.x > 0.0f ? c.x / sHi - c.z : c.x / sLo - c.z);
        }
        f.pullBack = std::clamp(need, 0.0f, maxPullBack);
    }
    return f;
}

CameraFraming::Window CameraFraming::FreeWindow(glm::vec2 screen) const {
    Window w;
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return w;
    float scale = 1.0f;
    if (const auto& canvases = engine::Canvas::EnabledIn(Object().GetScene()); !canvases.empty())
        scale = canvases.front()->ScaleFactor(screen);
    glm::vec2 lo(_sideMargin * scale / screen.x, _bottomBand * scale / screen.y);
    glm::vec2 hi(1.0f - _sideMargin * scale / screen.x, 1.0f - _topBand * scale / screen.y);
    // A screen too small for the bands keeps the whole of it.
    if (lo.x < hi.x && lo.y < hi.y) {
        w.min = lo;
        w.max = hi;
    }
    return w;
}

void CameraFraming::AddBox(const engine::Transform& t, glm::vec3 centre, glm::vec3 size) {
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        _points.push_back(t.TransformPoint(centre + corner * size));
    }
}

void CameraFraming::CollectPoints() {
    _points.clear();
    Player* player = _player.Get();
    if (!player) return;
    const engine::Transform& body = player->GetTransform();
    // The character, feet to the top of the head, shoulders wide.
    AddBox(body, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.9f, 2.0f, 0.6f));

    LevelModel* model = player->Model();
    if (!model || model->CurrentPlatform() < 0) return;
    size_t current = static_cast<size_t>(model->CurrentPlatform());
    glm::vec3 at = body.Position();
    if (model != _framedLevel || current != _framedPlatform || Object().GetScene().Version() != _framedVersion)
        FindFramed(*model, current);
    for (const FramedHoop& h : _framedHoops) {
        if (h.box) AddBox(h.hoop->GetTransform(), h.box->Center(), h.box->Size());
        else _points.push_back(h.hoop->GetTransform().Position());
    }
    for (const engine::BoxCollider* box : _framedBoxes) AddBox(box->GetTransform(), box->Center(), box->Size());
    // Living enemies near enough to matter.
    for (Enemy* enemy : _framedEnemies) {
        if (enemy->Dead()) continue;
        glm::vec3 feet = enemy->MovingRoot().GetTransform().Position();
        if (glm::distance(feet, at) > _enemyRange) continue;
        _points.push_back(feet);
        _points.push_back(feet + glm::vec3(0.0f, 1.9f, 0.0f));
    }
}

void CameraFraming::FindFramed(const LevelModel& model, size_t current) {
    _framedHoops.clear();
    _framedBoxes.clear();
    _framedEnemies.clear();
    // The hoop to throw at next: on this platform, or the first one ahead that has one; with it
    // the whole of every hoop there, real or decoy (ring, aim box and backboard), so that the
    // player sees what to choose between.
    for (size_t i = current; i < model.PlatformCount(); ++i) {
        engine::SceneObject& platform = model.PlatformAt(i).Object();
        platform.GetComponentsInChildren<WinHoop>(_hoops);
        for (WinHoop* hoop : _hoops) _framedHoops.push_back({hoop, hoop->Object().GetComponent<engine::BoxCollider>()});
        if (_hoops.empty()) continue;
        // Into lists kept from the last search: the scene changes every frame while coins fly,
        // and each change searches again.
        _aims.clear();
        for (WinHoop* hoop : _hoops) _aims.push_back(&hoop->Object());
        platform.GetComponentsInChildren<LoseHoop>(_decoys);
        for (LoseHoop* decoy : _decoys) _aims.push_back(&decoy->Object());
        for (engine::SceneObject* aim : _aims)
            if (engine::SceneObject* whole = aim->Parent()) {
                whole->GetComponentsInChildren<engine::BoxCollider>(_boxes);
                for (engine::BoxCollider* box : _boxes)
                    if (!box->IsTrigger() || box->Object().GetComponent<LoseHoop>()) _framedBoxes.push_back(box);
            }
        break;
    }
    // The enemies here and on the next platform.
    for (size_t i = current; i < std::min(current + 2, model.PlatformCount()); ++i) {
        model.PlatformAt(i).Object().GetComponentsInChildren<Enemy>(_enemies);
        _framedEnemies.insert(_framedEnemies.end(), _enemies.begin(), _enemies.end());
    }
    _framedLevel = &model;
    _framedPlatform = current;
    _framedVersion = Object().GetScene().Version();
}

void CameraFraming::OnPrepare() {
    // Room for a platform's worth of what is framed, so a hop in play grows no list.
    constexpr size_t ROOM = 64;
    _points.reserve(ROOM * 8);
    _framedHoops.reserve(ROOM);
    _framedBoxes.reserve(ROOM);
    _framedEnemies.reserve(ROOM);
    _hoops.reserve(ROOM);
    _enemies.reserve(ROOM);
    _aims.reserve(ROOM);
    _decoys.reserve(ROOM);
    _boxes.reserve(ROOM);
}

void CameraFraming::OnStart() {
    _restPosition = GetTransform().LocalPosition();
    _restRotation = GetTransform().LocalRotation();
    _snap = true;
}

void CameraFraming::OnLateUpdate() {
    auto* camera = Object().GetComponent<engine::SceneCamera>();
    if (!camera) return;
    engine::Transform& t = GetTransform();
    engine::Camera rest = camera->View();
    if (engine::Transform* parent = t.Parent()) {
        rest.position = parent->TransformPoint(_restPosition);
        rest.rotation = parent->Rotation() * _restRotation;
    } else {
        rest.position = _restPosition;
        rest.rotation = _restRotation;
    }
    CollectPoints();
    glm::vec2 screen = engine::SceneCamera::ScreenSize();
    Framing target =
        Solve(rest, screen.x / std::max(screen.y, 1.0f), FreeWindow(screen), _points, _maxPullBack, _maxTurn);

    const void* model = _player ? static_cast<const void*>(_player->Model()) : nullptr;
    if (model != _framedModel) _snap = true; // a new level: no sweep in from the last one
    _framedModel = model;
    float k = _snap ? 1.0f : 1.0f - std::exp(-_followSpeed * engine::Time::DeltaTime());
    _snap = false;
    _current.pitch += (target.pitch - _current.pitch) * k;
    _current.yaw += (target.yaw - _current.yaw) * k;
    _current.pullBack += (target.pullBack - _current.pullBack) * k;

    engine::Camera framed = Apply(rest, _current);
    t.SetPosition(framed.position);
    t.SetRotation(framed.rotation);
}

void CameraFraming::VisitFields(engine::FieldVisitor& v) {
    v("_player", _player);
    v("_topBand", _topBand, {0, engine::MAX_DISTANCE});
    v("_bottomBand", _bottomBand, {0, engine::MAX_DISTANCE});
    v("_sideMargin", _sideMargin, {0, engine::MAX_DISTANCE});
    v("_maxPullBack", _maxPullBack, {0, engine::MAX_DISTANCE});
    v("_maxTurn", _maxTurn, {0, engine::HALF_TURN});
    v("_enemyRange", _enemyRange, {0, engine::MAX_DISTANCE});
    v("_followSpeed", _followSpeed, {0, engine::MAX_SPEED});
}

} // namespace hoophop
