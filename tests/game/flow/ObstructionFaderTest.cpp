// The fader on the shipped player's camera, in a built level: a hoop piece that comes between the
// camera and the character fades, whether the camera moved behind it or the hoop moved in front,
// and comes back once the view is clear, after frames in which nothing moved at all.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/combat/Hoop.h"
#include "game/combat/Player.h"
#include "game/play/CameraFraming.h"
#include "game/play/LevelManager.h"
#include "game/play/ObstructionFader.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {
struct ObstructionFaderSceneTest : test::CombatFixture {};
} // namespace

TEST_F(ObstructionFaderSceneTest, APieceFadesWhenTheCameraOrTheHoopMovesIntoTheWayAndComesBack) {
    LoadScene();
    auto& levels = LevelManager::Instance();
    ASSERT_TRUE(FramesUntil(LevelBuilt, 120));
    auto* fader = engine.GetScene().FindFirstActive<ObstructionFader>();
    auto* player = levels.LevelRoot()->GetComponentInChildren<Player>();
    ASSERT_TRUE(fader && player);
    // The camera stays where the test puts it.
    fader->Object().GetComponent<CameraFraming>()->SetEnabled(false);
    auto* hoop = levels.CurrentLevelModel()->PlatformAt(1).Object().GetComponentInChildren<Hoop>();
    ASSERT_TRUE(hoop);
    // The ring: small enough to fade (the largest pieces are backdrop).
    engine::MeshRenderer* piece = nullptr;
    for (auto* r : hoop->Object().GetComponentsInChildren<engine::MeshRenderer>())
        if (!piece || glm::length(r->GetTransform().LossyScale()) < glm::length(piece->GetTransform().LossyScale()))
            piece = r;
    ASSERT_TRUE(piece);
    Frames(60); // nothing moves: whatever was faded is back
    ASSERT_EQ(piece->opacity, 1.0f);

    engine::Transform& eye = fader->GetTransform();
    const glm::vec3 restEye = eye.Position();
    const glm::vec3 body = player->GetTransform().TransformPoint(glm::vec3(0.0f, 0.9f, 0.0f));

    // The camera moves behind the ring, on the line from the character through it.
    const glm::vec3 ring = piece->GetTransform().Position();
    eye.SetPosition(ring + (ring - body) * 0.6f);
    Frames(3);
    EXPECT_LT(piece->opacity, 1.0f);
    eye.SetPosition(restEye);
    Frames(30);
    EXPECT_EQ(piece->opacity, 1.0f);

    // The camera stays; the hoop moves so that the ring is halfway between it and the character.
    engine::Transform& hoopPlace = hoop->GetTransform();
    const glm::vec3 halfway = 0.5f * (restEye + body);
    hoopPlace.SetPosition(hoopPlace.Position() + (halfway - piece->GetTransform().Position()));
    Frames(3);
    EXPECT_LT(piece->opacity, 1.0f);
    // Back out of the way: the view clears.
    hoopPlace.SetPosition(hoopPlace.Position() + glm::vec3(30.0f, 0.0f, 0.0f));
    Frames(30);
    EXPECT_EQ(piece->opacity, 1.0f);
}
