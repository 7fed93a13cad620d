#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Hoop.h"
#include "game/combat/LaunchData.h"
#include "game/combat/Projectile.h"
#include "game/combat/WinHoop.h"
#include "game/flow/VoidEventSO.h"
#include "game/level/GameData.h"
#include "tests/support/DataFixture.h"

using namespace hoophop;

TEST(LaunchData, WorkedExample) {
    LaunchData d = LaunchData::Calculate({0, 0, 0}, {4, -2, 0}, 2.0f, -10.0f);
    EXPECT_NEAR(d.InitialVelocity.x, 2.620f, 1e-3f);
    EXPECT_NEAR(d.InitialVelocity.y, 6.325f, 1e-3f);
    EXPECT_EQ(d.InitialVelocity.z, 0.0f);
    EXPECT_NEAR(d.TimeToTarget, 1.527f, 1e-3f);
    EXPECT_TRUE(d.IsFinite());
    // No arc: the target above the apex, or gravity pulling up.
    EXPECT_FALSE(LaunchData::Calculate({0, 0, 0}, {4, 3, 0}, 2.0f, -10.0f).IsFinite());
    EXPECT_FALSE(LaunchData::Calculate({0, 0, 0}, {4, -2, 0}, 2.0f, 10.0f).IsFinite());
}

namespace {
struct HoopThrowTest : test::DataFixture {
    int baskets = 0;
    void SetUp() override {
        auto& channel = Asset<VoidEventSO>("channels/basket");
        channel.AddListener(engine::Callback<>::Free([this] { ++baskets; }));
        gravity = Asset<WeaponsData>("config/weapons").GravityShootHoop();
        engine::Physics::SetGravity({0, gravity, 0});
    }
    // Throws a ball from `from` with `velocity` and steps two seconds.
    Projectile& Throw(glm::vec3 from, glm::vec3 velocity) {
        auto& ball = Spawn("templates/ball", from);
        auto& p = *ball.GetComponent<Projectile>();
        p.ShootToHoop(LaunchData(velocity, 0.0f));
        return p;
    }
    float gravity = 0;
};
} // namespace

TEST_F(HoopThrowTest, ABallThrownAtTheWinHoopDropsThroughTheRing) {
    auto& hoop = Spawn("templates/hoop", {0, 0, 5});
    Frames(2);
    auto* win = hoop.GetComponentInChildren<WinHoop>();
    ASSERT_NE(win, nullptr);
    glm::vec3 from{0.3f, 1.6f, 0.6f};
    LaunchData launch = LaunchData::Calculate(from, win->Position(), win->MAXYHight(), gravity);
    ASSERT_TRUE(launch.IsFinite());
    Throw(from, launch.InitialVelocity);
    Frames(120);
    EXPECT_EQ(baskets, 1);
}
