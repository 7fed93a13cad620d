#include "app/BotAim.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneCamera.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/level/Platform.h"

namespace hoophop {

std::optional<glm::vec2> BotAim::Pick(const Player& player, engine::SceneObject& levelRoot, const Platform& platform,
                                      glm::vec2 size) {
    auto* camera = engine::SceneCamera::Main();
    if (!camera) return std::nullopt;
    auto onScreen = [&](glm::vec3 world) -> std::optional<glm::vec2> {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y) return glm::vec2(s);
        return std::nullopt;
    };
    // A living enemy close in front would catch the ball.
    glm::vec3 me = player.GetTransform().Position();
    for (auto* enemy : levelRoot.GetComponentsInChildren<Enemy>()) {
        if (enemy->Dead() || !enemy->Following()) continue;
        auto* head = enemy->Object().Find("Mover/Character/Ragdoll/Hips/Spine");
        if (!head) continue;
        glm::vec3 target = head->GetTransform().Position();
        if (glm::distance(target, me) >= ENEMY_REACH) continue;
        if (auto at = onScreen(target)) return at;
    }
    auto hoops = platform.Object().GetComponentsInChildren<WinHoop>();
    if (hoops.empty()) return std::nullopt;
    glm::vec3 aim = hoops.front()->GetTransform().Position();
    if (auto* box = hoops.front()->Object().GetComponent<engine::BoxCollider>())
        aim = hoops.front()->GetTransform().TransformPoint(box->Center());
    return onScreen(aim);
}

} // namespace hoophop
