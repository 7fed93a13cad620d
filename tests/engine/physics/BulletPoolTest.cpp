// Every Bullet allocation goes to the pool: blocks come back aligned and are reused once freed,
// and a world whose bodies keep moving, resting and waking takes nothing more from the system
// once its working set is carved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PhysicsTestSupport.h"
#include "engine/physics/detail/BulletPool.h"

using namespace physics_test;

namespace {

TEST(BulletPool, HooksAreSetBeforeAnyWorld) { EXPECT_TRUE(BulletPool::Installed()); }

struct BlockCase {
    const char* name;
    size_t size;
    int alignment;
    bool pooled; // false: from the C allocator, one at a time
};

class BulletPoolBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BulletPoolBlocks, AlignedWritableAndReusedWhenPooled) {
    const BlockCase& c = GetParam();
    const BulletPool::Stats before = BulletPool::Read();
    void* a = BulletPool::Allocate(c.size, c.alignment);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % static_cast<uintptr_t>(c.alignment), 0u);
    std::memset(a, 0xab, c.size);
    void* b = BulletPool::Allocate(c.size, c.alignment);
    EXPECT_NE(a, b);
    // The second block does not overlap the first one's bytes.
    auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
    EXPECT_TRUE(pb >= pa + c.size || pa >= pb + c.size);
    const BulletPool::Stats during = BulletPool::Read();
    EXPECT_EQ(during.allocations, before.allocations + 2);
    EXPECT_EQ(during.large, before.large + (c.pooled ? 0 : 2));
    EXPECT_EQ(during.blocksInUse, before.blocksInUse + (c.pooled ? 2 : 0));
    BulletPool::Free(a);
    void* again = BulletPool::Allocate(c.size, c.alignment);
    if (c.pooled) {
        EXPECT_EQ(again, a) << "a freed block is the next one of its size";
    }
    BulletPool::Free(again);
    BulletPool::Free(b);
    EXPECT_EQ(BulletPool::Read().blocksInUse, before.blocksInUse);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BulletPoolBlocks,
                         ::testing::Values(BlockCase{"Zero", 0, 16, true}, BlockCase{"OneByte", 1, 16, true},
                                           BlockCase{"TreeNode", 48, 16, true},
                                           BlockCase{"LargestSmallClass", 256, 16, true},
                                           BlockCase{"PastTheSmallClasses", 257, 16, true},
                                           BlockCase{"LargestClass", 16 * 1024, 16, true},
                                           BlockCase{"OverTheLargestClass", 16 * 1024 + 1, 16, false},
                                           BlockCase{"WiderAlignment", 100, 64, false}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// Crates (they settle where balls would roll on) woken in turn off a floor, one every few steps: each rises, lands and falls asleep before
// its next turn, so the broadphase keeps moving leaves between its moving and its resting trees
// (a resting body's leaf leaves the moving tree; a woken one's comes back) and pairs come and go.
void Churn(PhysicsWorld& world, const std::vector<ObjectId>& crates, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (i % 13 == 0) {
            const ObjectId crate = crates[static_cast<size_t>(i / 13) % crates.size()];
            world.WakeUp(crate);
            world.SetLinearVelocity(crate, {0.0f, 3.0f, 0.0f});
        }
        world.Step(DT);
    }
}

TEST(BulletPool, ASteadyWorldTakesNothingMoreFromTheSystem) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {20, 1, 20}));
    std::vector<ObjectId> crates;
    for (int i = 0; i < 24; ++i)
        crates.push_back(world.Add(BoxDesc({float(i % 6) * 1.5f - 4, 0.25f, float(i / 6) * 1.5f - 2}, {0.5f, 0.5f, 0.5f},
                                           MotionKind::Dynamic)));
    const BulletPool::Stats empty = BulletPool::Read();
    Churn(world, crates, 2500); // the working set carved
    const BulletPool::Stats warm = BulletPool::Read();
    EXPECT_GT(warm.blocksInUse, 0u) << "the world's blocks are the pool's";
    Churn(world, crates, 2500);
    const BulletPool::Stats steady = BulletPool::Read();
    EXPECT_GT(steady.allocations, warm.allocations) << "the steps asked for blocks (the churn reached Bullet)";
    EXPECT_EQ(steady.chunks, warm.chunks);
    EXPECT_EQ(steady.large, warm.large);
    EXPECT_GE(warm.allocations, empty.allocations);
}

} // namespace
