/*
 * Checks how object trees are copied from a template scene into a live one, how reparenting treats
 * placement and activity, and which conventions the math helpers follow. The copy tests build a
 * tree in a scene of kind Templates, where OnCreate does not run, and pass its root to Instantiate
 * on a live scene. The Linker component carries the evidence: its handles show where references
 * point after the copy, and its counter shows when OnCreate ran. The transform tests need one
 * ordinary scene, and the math checks need none.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/MathX.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
// Probe with one field for each sort of reference a copy has to handle: an object, a component, a
// list of objects and an object outside the tree. The counter is left out of VisitFields because
// it records what happened to this one instance.
class Linker : public Component {
    HH_COMPONENT(Linker)
public:
    float speed = 0;
    Handle<SceneObject> target;
    Handle<Linker> peer;
    std::vector<Handle<SceneObject>> list;
    Handle<SceneObject> outside;
    int created = 0;
    void VisitFields(FieldVisitor& v) override {
        v("speed", speed);
        v("target", target);
        v("peer", peer);
        v("list", list);
        v("outside", outside);
    }

protected:
    void OnCreate() override { ++created; }
};

// Compares each axis within 1e-4, since composed rotations leave rounding errors that exact
// equality would reject.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
} // namespace

TEST(Template, CopyKeepsFieldsAndLocalPlacementAndPointsInternalReferencesIntoTheCopy) {
    Scene scene; // a live scene, as the frame loop holds
    Scene templates(Scene::Kind::Templates);
    auto& root = templates.CreateObject("Hoop");
    auto& ring = templates.CreateObject("Ring", &root);
    root.GetTransform().SetLocalPosition({1, 2, 3});
    ring.GetTransform().SetLocalPosition({0, 1, 0});
    ring.SetLayer(17);
    ring.SetTag("Finish");
    auto& outsider = scene.CreateObject("Outsider");
    auto& l = root.AddComponent<Linker>();
    auto& l2 = ring.AddComponent<Linker>();
    l.speed = 4.5f;
    l.target = &ring;
    l.peer = &l2;
    l.list = {&root, &ring};
    l.outside = &outsider;
    EXPECT_EQ(l.created, 0); // templates never run

    auto& parent = scene.CreateObject("Level");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    auto& copy = scene.Instantiate(root, &parent);
    auto* cl = copy.GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_NE(cl, &l);
    // The target scene is live and the copy active, so OnCreate has already run once when
    // Instantiate returns.
    EXPECT_EQ(cl->created, 1);
    EXPECT_FLOAT_EQ(cl->speed, 4.5f);
    SceneObject& copiedRing = copy.GetChild(0);
    EXPECT_EQ(copiedRing.Layer(), 17);
    EXPECT_EQ(copiedRing.Tag(), "Finish");
    EXPECT_TRUE(cl->target == &copiedRing);
    EXPECT_TRUE(cl->peer == copiedRing.GetComponent<Linker>());
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_TRUE(cl->list[0] == &copy);
    EXPECT_TRUE(cl->list[1] == &copiedRing);
    EXPECT_TRUE(cl->outside == &outsider); // outside the tree: kept as it was
    EXPECT_TRUE(Near(copy.GetTransform().LocalPosition(), {1, 2, 3}));
    // The world position adds up down the chain: Level (10, 0, 0), the copied root (1, 2, 3) and
    // the ring (0, 1, 0) give (11, 3, 3).
    EXPECT_TRUE(Near(copiedRing.GetTransform().Position(), {11, 3, 3}));
}

// The copy takes over the template root's inactive state, so even in a live scene OnCreate waits
// for the first activation.
TEST(Template, InactiveTemplateCopyRunsNothingUntilActivated) {
    Scene scene; // a live scene, as the frame loop holds
    Scene templates(Scene::Kind::Templates);
    auto& root = templates.CreateObject("Ball", nullptr, false);
    root.AddComponent<Linker>();
    auto& copy = scene.Instantiate(root);
    EXPECT_EQ(copy.GetComponent<Linker>()->created, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Linker>()->created, 1);
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalPlacement) {
    Scene s;
    auto& a = s.CreateObject("a");
    a.GetTransform().SetLocalPosition({5, 0, 0});
    a.GetTransform().SetLocalRotation(MathX::Euler(0, 90, 0));
    auto& b = s.CreateObject("b");
    b.GetTransform().SetLocalPosition({0, 0, 1});
    b.SetParent(&a, true);
    EXPECT_TRUE(Near(b.GetTransform().Position(), {0, 0, 1}));
    // From a, b lies at (0, 0, 1) - (5, 0, 0) = (-5, 0, 1). Undoing the 90 degree turn about y
    // takes +x to +z and +z to -x, which gives (-1, 0, -5).
    EXPECT_TRUE(Near(b.GetTransform().LocalPosition(), {-1, 0, -5}));
    // Detaching with the world placement kept makes the local position (0, 0, 1) again, the
    // starting point for the attach that keeps local values.
    b.SetParent(nullptr, true);
    b.SetParent(&a, false);
    EXPECT_TRUE(Near(b.GetTransform().LocalPosition(), {0, 0, 1}));
    // Rotating +z by 90 degrees about y gives +x.
    EXPECT_TRUE(Near(b.GetTransform().Position(), {6, 0, 0}));
    // b is a child of a at this point, so this would close a loop in the hierarchy; it is refused
    // with a Failure.
    EXPECT_THROW(a.SetParent(&b), Failure);
}

TEST(Transform, ReparentUnderInactiveParentDeactivates) {
    Scene s;
    auto& off = s.CreateObject("off", nullptr, false);
    auto& o = s.CreateObject("o");
    auto& l = o.AddComponent<Linker>();
    o.SetParent(&off);
    EXPECT_FALSE(o.ActiveInHierarchy());
    EXPECT_FALSE(l.IsActiveAndEnabled());
}

TEST(MathX, EngineConventions) {
    EXPECT_EQ(MathX::Sign(0.0f), 1.0f);
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(MathX::RoundToInt(2.5f), 2);
    EXPECT_EQ(MathX::RoundToInt(3.5f), 4);
    // A vector this short has no dependable direction, so the result is zero and not a unit
    // vector.
    EXPECT_EQ(MathX::Normalized(glm::vec3(1e-6f, 0, 0)), glm::vec3(0.0f));
    EXPECT_TRUE(Near(MathX::LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_LT(MathX::Angle(MathX::LookRotation({1, 0, 0}), MathX::Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(MathX::Angle(MathX::LookRotation({0, 0, 1}), glm::quat(1, 0, 0, 0)), 0.01f);
    // Euler applies z, then x, then y.
    glm::quat q = MathX::Euler(90, 90, 0);
    // Turning about x takes +z to -y, which the turn about y leaves alone. With y first, +z would
    // become +x and stay there, so this pins the order.
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), {0, -1, 0}));
    EXPECT_TRUE(Near(MathX::EulerAngles(MathX::Euler(10, 20, 30)), {10, 20, 30}));
    // The step of 2 is longer than the distance of 1, and the move stops at the target without
    // overshooting.
    EXPECT_TRUE(Near(MathX::MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 2.0f), {1, 0, 0}));
}
