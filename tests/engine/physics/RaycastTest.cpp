// Ray casts: closest hit, layer masks (including the Bullet ray-group trap), triggers, rays
// that start inside a collider.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// Includes the IGNORE_RAYCAST bit, which the default ray mask must leave out: along +z this mask
// stops at the box at 3.25, while the default one goes on to A at 4.5.
constexpr std::uint32_t ALL = 0xFFFFFFFFu;
constexpr int HOOPS = 17;
constexpr int IGNORE_RAYCAST = 2;

// Along +z from the origin: trigger T (z 1.5..2.5), an "Ignore Raycast" box (3.25..3.75),
// solid box A (4.5..5.5), hoop box B on layer 17 (9.5..10.5). Off to the sides at z = 5: sphere
// S at x = 5 and a standing capsule C (height 2) at x = -5. Layer 17 does not collide with
// layer 0, so B's Bullet mask lacks bit 0: Bullet's own ray filter (group 1) would never see it.
class RaycastScene : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetLayerCollision(HOOPS, 0, false);
        trigger = world.Add(BoxDesc({0, 0, 2}, {1, 1, 1}, MotionKind::Static, true));
        ignored = world.Add(BoxDesc({0, 0, 3.5f}, {0.5f, 0.5f, 0.5f}, MotionKind::Static, false, IGNORE_RAYCAST));
        a = world.Add(BoxDesc({0, 0, 5}, {1, 1, 1}));
        b = world.Add(BoxDesc({0, 0, 10}, {1, 1, 1}, MotionKind::Static, false, HOOPS));
        sphere = world.Add(BallDesc({5, 0, 5}, 0.5f, MotionKind::Static, false, 4));
        // Only the shape of the ball descriptor is replaced, so position, layer 4 and motion kind
        // stay. The height of 2 includes the round caps: the top is at y = 1, which a ray dropped
        // from y = 3 meets after 2.0.
        ObjectDesc c = BallDesc({-5, 0, 5}, 0.5f, MotionKind::Static, false, 4);
        c.shape = ShapeDesc::Capsule(0.5f, 2.0f, 1);
        capsule = world.Add(c);
    }

    PhysicsWorld world;
    // Googletest builds a new fixture for each test, so a layer change or a disabled object in one
    // test can't reach another.
    ObjectId trigger = NO_OBJECT;
    ObjectId ignored = NO_OBJECT;
    ObjectId a = NO_OBJECT;
    ObjectId b = NO_OBJECT;
    ObjectId sphere = NO_OBJECT;
    ObjectId capsule = NO_OBJECT;
};

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    // A letter rather than an id, because the case table is built before SetUp has created any
    // object. With '-', distance and normal are not looked at.
    char expected; // 'T', 'I', 'A', 'B', 'S', 'C' or '-' for no hit
    float distance;
    glm::vec3 normal;
};

class Rays : public RaycastScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, ClosestHitPassingTheFilters) {
    const RayCase& c = GetParam();
    const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.hitTriggers);
    if (c.expected == '-') {
        // The streamed message is evaluated only when the expectation fails, so hit->id is read
        // only when there is a hit.
        EXPECT_FALSE(hit.has_value()) << "hit object " << hit->id;
        return;
    }
    ASSERT_TRUE(hit.has_value());
    // Any letter not named here falls through to the capsule, so a new object needs its own
    // branch.
    const ObjectId expected = c.expected == 'T'   ? trigger
                              : c.expected == 'I' ? ignored
                              : c.expected == 'A' ? a
                              : c.expected == 'B' ? b
                              : c.expected == 'S' ? sphere
                                                  : capsule;
    EXPECT_EQ(hit->id, expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Distances are in world units, not multiples of the direction's length: {0, 0, 7} must still
    // give 4.5. The zero direction, which can't be normalised, has already returned above.
    const glm::vec3 dir = glm::normalize(c.direction);
    EXPECT_NEAR(glm::length(hit->point - (c.origin + dir * c.distance)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-3f);
}

const glm::vec3 FRONT(0, 0, -1);

// Distances follow from the box faces. From A's centre at z = 5 the next face is B's at 9.5, so
// 4.5; from the sphere's centre at x = 5 towards -x it is A's at x = 0.5, again 4.5. The collider
// around the origin is not reported in either case. TooShort stops at 4.0, half a unit before A.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    ::testing::Values(
        RayCase{"SolidsOnly", {0, 0, 0}, {0, 0, 1}, INF, PhysicsWorld::DEFAULT_RAY_MASK, false, 'A', 4.5f, FRONT},
        RayCase{"TriggersWhenAsked", {0, 0, 0}, {0, 0, 1}, INF, PhysicsWorld::DEFAULT_RAY_MASK, true, 'T', 1.5f, FRONT},
        RayCase{"FullMaskSeesIgnoreRaycast", {0, 0, 0}, {0, 0, 1}, INF, ALL, false, 'I', 3.25f, FRONT},
        RayCase{"HoopsLayerOnly", {0, 0, 0}, {0, 0, 1}, INF, 1u << HOOPS, true, 'B', 9.5f, FRONT},
        RayCase{"MaskSkipsLayerZero",
                {0, 0, 0},
                {0, 0, 1},
                INF,
                ALL & ~1u & ~(1u << IGNORE_RAYCAST),
                true,
                'B',
                9.5f,
                FRONT},
        RayCase{"EmptyLayerMisses", {0, 0, 0}, {0, 0, 1}, INF, 1u << 9, true, '-', 0, {}},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 4.0f, PhysicsWorld::DEFAULT_RAY_MASK, false, '-', 0, {}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, INF, ALL, true, '-', 0, {}},
        RayCase{"DirectionIsNormalised",
                {0, 0, 0},
                {0, 0, 7},
                INF,
                PhysicsWorld::DEFAULT_RAY_MASK,
                false,
                'A',
                4.5f,
                FRONT},
        RayCase{"FromInsideABoxHitsTheNext", {0, 0, 5}, {0, 0, 1}, INF, ALL, true, 'B', 4.5f, FRONT},
        RayCase{"FromInsideASphereHitsTheNext", {5, 0, 5}, {-1, 0, 0}, INF, ALL, true, 'A', 4.5f, {1, 0, 0}},
        RayCase{"TopFace", {0, 3, 5}, {0, -1, 0}, INF, ALL, true, 'A', 2.5f, {0, 1, 0}},
        RayCase{"FromInsideACapsuleHitsTheNext", {-5, 0.3f, 5}, {1, 0, 0}, INF, ALL, true, 'A', 4.5f, {-1, 0, 0}},
        RayCase{"CapsuleCap", {-5, 3, 5}, {0, -1, 0}, INF, 1u << 4, true, 'C', 2.0f, {0, 1, 0}},
        RayCase{"SphereSide", {5, 0, 0}, {0, 0, 1}, INF, 1u << 4, true, 'S', 4.5f, FRONT}),
    [](const auto& info) { return std::string(info.param.name); });

// No step is run between a change and the cast after it, so both changes must show in queries at
// once.
TEST_F(RaycastScene, FollowsLayerChangesAndDisabledObjects) {
    // The mask below holds only the bit for layer 17. If the cast still used A's old layer, it
    // would pass through A and report B.
    world.SetLayer(a, HOOPS);
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, INF, 1u << HOOPS, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, a);

    // A is nearer than B and now shares its layer, so B can be the closest hit only if the
    // disabled A is left out.
    world.SetEnabled(a, false);
    hit = world.Raycast({0, 0, 0}, {0, 0, 1}, INF, 1u << HOOPS, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, b);
}

} // namespace
