/*
 * Checks the throw solver LaunchData::Calculate, first as arithmetic and then in the running
 * physics. The arithmetic tests hold its velocity and flight time against the equations of free
 * fall and expect a non-finite result where no arc exists. The last test solves for a real win
 * target, throws a ball with that velocity and counts the events on the basket channel. Solver and
 * physics must share one gravity value, or the ball leaves the solved arc.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Hoop.h"
#include "game/combat/WinHoop.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/level/GameData.h"
#include "game/level/LaunchData.h"
#include "game/level/Projectile.h"
#include "tests/support/DataFixture.h"

using namespace hoophop;

TEST(LaunchData, WorkedExample) {
    // Rising 2 at gravity 10 needs sqrt(2*10*2) = 6.325 and takes 0.632 s; falling 4, from +2 to
    // -2, takes 0.894 s. That makes 1.527 s, and 4 / 1.527 = 2.620 across.
    LaunchData d = LaunchData::Calculate({0, 0, 0}, {4, -2, 0}, 2.0f, -10.0f);
    EXPECT_NEAR(d.InitialVelocity.x, 2.620f, 1e-3f);
    EXPECT_NEAR(d.InitialVelocity.y, 6.325f, 1e-3f);
    EXPECT_EQ(d.InitialVelocity.z, 0.0f);
    EXPECT_NEAR(d.TimeToTarget, 1.527f, 1e-3f);
    EXPECT_TRUE(d.IsFinite());
}

namespace {
// `apex` is a height above `from`, not a world height; `gravity` is signed, negative pulling down.
struct Arc {
    const char* name;
    glm::vec3 from, to;
    float apex, gravity;
};
} // namespace

// Whatever the geometry, the solution rises exactly `apex` above the release point and is back
// at the target after TimeToTarget seconds of free flight.
TEST(LaunchData, TheArcPeaksAtTheApexAndPassesThroughTheTarget) {
    const Arc arcs[] = {
        {"down to a target below", {0, 0, 0}, {4, -2, 0}, 2.0f, -10.0f},
        {"up into a ring", {0.3f, 1.6f, 0.6f}, {0, 2.95f, 4.5f}, 3.2f, -15.0f},
        {"across at the same height", {1, 1, 1}, {-3, 1, -2}, 1.5f, -9.81f},
        {"target at the apex itself", {0, 0, 0}, {2, 1.5f, 3}, 1.5f, -15.0f},
        {"no rise: dropped onto a lower target", {0, 0, 0}, {1, -3, 0}, 0.0f, -15.0f},
    };
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.name);
        LaunchData d = LaunchData::Calculate(a.from, a.to, a.apex, a.gravity);
        ASSERT_TRUE(d.IsFinite());
        glm::vec3 v = d.InitialVelocity;
        EXPECT_NEAR(v.y * v.y / (-2.0f * a.gravity), a.apex, 1e-4f);
        float t = d.TimeToTarget;
        glm::vec3 at = a.from + v * t + glm::vec3(0, 0.5f * a.gravity * t * t, 0);
        EXPECT_NEAR(at.x, a.to.x, 1e-4f);
        EXPECT_NEAR(at.y, a.to.y, 1e-4f);
        EXPECT_NEAR(at.z, a.to.z, 1e-4f);
    }
}

TEST(LaunchData, WithoutAnArcTheSolutionIsNotFinite) {
    // The equations break down in each case: a target at 3 over an apex of 2 needs the root of a
    // negative fall, and no rise with no drop leaves zero time to cover 4 units.
    const Arc arcs[] = {
        {"target above the apex", {0, 0, 0}, {4, 3, 0}, 2.0f, -10.0f},
        {"gravity pulling up", {0, 0, 0}, {4, -2, 0}, 2.0f, 10.0f},
        {"no gravity", {0, 0, 0}, {4, -2, 0}, 2.0f, 0.0f},
        {"negative apex", {0, 0, 0}, {4, -2, 0}, -1.0f, -10.0f},
        {"no rise and no drop", {0, 0, 0}, {4, 0, 0}, 0.0f, -10.0f},
    };
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.name);
        EXPECT_FALSE(LaunchData::Calculate(a.from, a.to, a.apex, a.gravity).IsFinite());
    }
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
        // The flight time plays no part in the launch, so zero will do.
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
    // Exactly one: a ball reported twice on its way through fails too.
    EXPECT_EQ(baskets, 1);
}
