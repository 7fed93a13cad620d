/*
 * Sets up combat on the loaded content and drives it through the engine's own input and frame
 * loop. InstallConfig goes first, so that what is spawned finds the configuration and gravity in
 * place; Ball and Floor then add to the live scene. Tap writes to the shared input state, which
 * the destructor clears.
 */
#include "tests/support/CombatFixture.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/DataManager.h"
#include "game/play/LevelManager.h"

namespace hoophop::test {

CombatFixture::~CombatFixture() {
    // The input state outlives the test: leave nothing held for the next one.
    auto& input = engine::Input::State();
    input.ReleaseAll();
    input.BeginFrame();
}

void CombatFixture::InstallConfig() {
    auto& data = engine.GetScene().CreateObject("DataManager").AddComponent<DataManager>();
    data._gameData = &Config();
    engine::Physics::SetGravity({0.0f, Weapons().GravityShootHoop(), 0.0f});
}

Projectile& CombatFixture::Ball(glm::vec3 at, glm::vec3 velocity) {
    auto& ball = Spawn("templates/ball", at);
    auto* p = ball.GetComponent<Projectile>();
    if (!p) throw engine::Failure("templates/ball carries no Projectile");
    p->Body()->SetVelocity(velocity);
    return *p;
}

engine::SceneObject& CombatFixture::Floor(glm::vec3 center, glm::vec3 size) {
    auto& floor = engine.GetScene().CreateObject("Floor");
    floor.SetLayer(Layers::GROUND_INT);
    floor.GetTransform().SetPosition(center);
    floor.AddComponent<engine::BoxCollider>().SetSize(size);
    return floor;
}

bool CombatFixture::LevelBuilt() {
    auto& levels = LevelManager::Instance();
    auto* m = levels.CurrentLevelModel();
    // The two extra are the start and the finish: a level with one platform of its own counts 3.
    // The null checks stand first because the count reads through both pointers.
    return m && levels.LevelRoot() && levels.CurrentLevelData() &&
           m->PlatformCount() == levels.CurrentLevelData()->Platforms.size() + 2;
}

void CombatFixture::Tap(glm::vec2 screen) {
    auto& input = engine::Input::State();
    input.BeginFrame();
    input.PointerDown(screen);
    Frames(1);
    input.BeginFrame();
    // No frame runs after the release, so a caller steps one more before expecting its effect.
    input.PointerUp(screen);
}

} // namespace hoophop::test
