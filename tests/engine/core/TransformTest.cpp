// World placements are kept between reads: every change up the chain must drop what is kept below
// it, and the kept values are bit for bit those composed afresh.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Plain pointers into the scene that created the objects; they own nothing and are good only while
// that scene and its objects live.
struct Chain {
    SceneObject* top;
    SceneObject* middle;
    SceneObject* leaf;
};

// Gives the same chain on each call, so two scenes can be compared bit for bit. The turns and the
// uneven scale on the middle make rotation, scale and position all matter to the leaf's world
// values.
Chain Build(Scene& scene) {
    Chain c{&scene.CreateObject("top"), nullptr, nullptr};
    c.middle = &scene.CreateObject("middle", c.top);
    c.leaf = &scene.CreateObject("leaf", c.middle);
    c.top->GetTransform().SetLocalPosition({1, 2, 3});
    c.top->GetTransform().SetLocalRotation(glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 0))));
    c.middle->GetTransform().SetLocalPosition({0, 1.5f, -2});
    c.middle->GetTransform().SetLocalScale({2, 1, 0.5f});
    c.leaf->GetTransform().SetLocalPosition({0.25f, 0, 4});
    c.leaf->GetTransform().SetLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 1, 0)));
    return c;
}

// Equality is exact on purpose: a tolerance would hide a kept value that was composed by another
// route than a fresh one.
void ExpectSameWorld(const Transform& kept, const Transform& fresh) {
    EXPECT_EQ(kept.LocalToWorld(), fresh.LocalToWorld());
    EXPECT_EQ(kept.Position(), fresh.Position());
    EXPECT_EQ(kept.Rotation(), fresh.Rotation());
    EXPECT_EQ(kept.LossyScale(), fresh.LossyScale());
}

// Each case runs on two scenes. In the first, the leaf's world values are read before the change,
// so stale ones could survive; in the second, nothing is read by the test until the change is
// done. Both must end up equal.
TEST(TransformTest, AChangeUpTheChainMovesTheKeptWorldValuesBelowIt) {
    struct Case {
        const char* name;
        void (*change)(Chain&, Scene&);
    } cases[] = {
        {"the top moves",
         [](Chain& c, Scene&) {
             c.top->GetTransform().SetLocalPosition({-4, 0, 7});
         }},
        {"the top turns",
         [](Chain& c, Scene&) { c.top->GetTransform().SetRotation(glm::angleAxis(1.2f, glm::vec3(0, 0, 1))); }},
        {"the middle grows",
         [](Chain& c, Scene&) {
             c.middle->GetTransform().SetLocalScale({3, 3, 3});
         }},
        {"the middle is placed in the world",
         [](Chain& c, Scene&) {
             // A world position is set here, so the middle's local position has to be worked out
             // from the top's placement, and the leaf must still follow.
             c.middle->GetTransform().SetPosition({10, -1, 2});
         }},
        {"the middle goes under another parent, keeping its local placement",
         [](Chain& c, Scene& s) {
             SceneObject& other = s.CreateObject("other");
             // The new parent stands well away from the old one, so the leaf's position is sure to
             // differ after the move.
             other.GetTransform().SetLocalPosition({0, 50, 0});
             c.middle->SetParent(&other, false);
         }},
        {"the middle becomes a root, keeping its local placement",
         [](Chain& c, Scene&) { c.middle->SetParent(nullptr, false); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Scene kept, fresh;
        Chain a = Build(kept);
        // Copied by value, because the leaf's position is asked for again after the change.
        const glm::vec3 was = a.leaf->GetTransform().Position();
        ExpectSameWorld(a.leaf->GetTransform(), a.leaf->GetTransform()); // the leaf now keeps its values
        const uint64_t before = a.leaf->GetTransform().ChainVersion();
        k.change(a, kept);
        // The leaf itself is never touched by a case, so a higher number here shows that its
        // version also covers its ancestors.
        EXPECT_GT(a.leaf->GetTransform().ChainVersion(), before);
        EXPECT_NE(a.leaf->GetTransform().Position(), was);
        // The same chain built and changed anew, read for the first time only now.
        Chain b = Build(fresh);
        k.change(b, fresh);
        ExpectSameWorld(a.leaf->GetTransform(), b.leaf->GetTransform());
        // The middle is checked as well, since a change must reach each level below it and not
        // just the end of the chain.
        ExpectSameWorld(a.middle->GetTransform(), b.middle->GetTransform());
    }
}

// The sibling shares the leaf's parent but is not above it, and the loose object is a root of its
// own. Neither can move the leaf, so its version must hold still; otherwise values that are still
// right would be dropped.
TEST(TransformTest, AnUnrelatedChangeLeavesTheChainVersionAlone) {
    Scene scene;
    Chain a = Build(scene);
    SceneObject& sibling = scene.CreateObject("sibling", a.middle);
    const uint64_t leaf = a.leaf->GetTransform().ChainVersion();
    sibling.GetTransform().SetLocalPosition({5, 5, 5});
    scene.CreateObject("loose").GetTransform().SetLocalPosition({1, 1, 1});
    EXPECT_EQ(a.leaf->GetTransform().ChainVersion(), leaf);
}

} // namespace
