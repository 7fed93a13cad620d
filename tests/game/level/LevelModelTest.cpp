/*
 * Two separate checks: a level model stepped through a chain of platforms and their waypoints
 * until it throws past the end, and a finish trigger that raises the win event when a collider
 * tagged as the player enters it. Both build their objects in code and fill component fields by
 * name instead of loading content. The model is driven by direct calls with no frames run, while
 * the trigger cases move a body and then run frames so that physics can report the contact.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldAccess.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/FinishPlatform.h"
#include "game/level/LevelModel.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;
using engine::SetField;

namespace {
struct LevelModelTest : test::GameFixture {
    Platform& MakePlatform(const std::vector<glm::vec3>& waypoints) {
        auto& root = engine.GetScene().CreateObject("P");
        auto& p = root.AddComponent<Platform>();
        for (auto& w : waypoints) {
            auto& o = engine.GetScene().CreateObject("W", &root);
            // The root stays at the origin, so these local positions are also the world positions
            // the test compares with.
            o.GetTransform().SetLocalPosition(w);
            engine::AddToList(p, "_waypoints", &o);
        }
        return p;
    }
};
} // namespace

TEST_F(LevelModelTest, WalksWaypointsAndPlatformsAndFailsPastTheEnd) {
    glm::vec3 a{0, 0, 0}, b{0, 0, 1}, c{0, 0, 2};
    LevelModel model;
    model.AddPlatform(&MakePlatform({a, b, c}));
    model.AddPlatform(&MakePlatform({{5, 0, 0}}));
    EXPECT_EQ(model.GetPlatformPosition(), a);
    EXPECT_EQ(model.GetNextNodeTransfrom().Position(), b);
    EXPECT_FALSE(model.IsFinishNode());
    model.ArrivedToNode();
    EXPECT_EQ(model.GetNextNodeTransfrom().Position(), c);
    // One arrival puts the index at 1 of 0 to 2, so the next waypoint, c, is the last one.
    EXPECT_TRUE(model.IsFinishNode());
    model.ArrivedToNode();
    EXPECT_THROW(model.GetNextNodeTransfrom(), engine::IndexOutOfRange); // past the last waypoint
    model.GoToNextPlatfrom();
    // Moving on resets the waypoint index, which stood at 2 on the platform before.
    EXPECT_EQ(model.CurrentNodeInsidePlatform(), 0);
    EXPECT_EQ(model.GetPlatformPosition(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(model.IsFinishNode()); // a single waypoint is never "the one before the last"
    EXPECT_THROW(model.GetNextNodeTransfrom(), engine::IndexOutOfRange);
    model.GoToNextPlatfrom();
    EXPECT_THROW(model.GetPlatformPosition(), engine::IndexOutOfRange); // past the chain
}

namespace {
struct FinishTriggerTest : test::GameFixture {
    VoidEventSO win;
    int wins = 0;
    engine::SceneObject* confetti = nullptr;
    engine::SceneObject* mover = nullptr;

    void SetUp() override {
        auto& s = engine.GetScene();
        // Created inactive so that the fields below are wired before the components come alive;
        // activating it earlier would start them with empty references.
        auto& platform = s.CreateObject("Finish", nullptr, false);
        auto& trigger = s.CreateObject("WinTrigger", &platform);
        trigger.GetTransform().SetLocalPosition({0, 1, 0});
        auto& box = trigger.AddComponent<engine::BoxCollider>();
        SetField(box, "isTrigger", true);
        // Centred on the trigger, the box reaches from -1 to 1 in z: a mover at -5 is outside it
        // and one at 0 is inside.
        SetField(box, "size", glm::vec3(2, 2, 2));
        auto& relay = trigger.AddComponent<TriggerColliderActions>();
        confetti = &s.CreateObject("Confetti", &platform, false);
        auto& finish = platform.AddComponent<FinishPlatform>();
        SetField(finish, "_confettigFX", confetti);
        SetField(finish, "_colliderActions", &relay);
        SetField(finish, "_winEvent", &win);
        platform.SetActive(true);
        win.AddListener(engine::Callback<>::Free([this] { ++wins; }));
    }
    void MakeMover(const char* tag) {
        mover = &engine.GetScene().CreateObject("Mover");
        mover->SetTag(tag);
        mover->GetTransform().SetPosition({0, 1, -5});
        auto& body = mover->AddComponent<engine::Rigidbody>();
        // Kinematic, so the mover stays where the test puts it instead of falling between frames.
        body.SetKinematic(true);
        mover->AddComponent<engine::CapsuleCollider>();
    }
    void MoveTo(float z) {
        mover->GetTransform().SetPosition({0, 1, z});
        Frames(3);
    }
};
} // namespace

TEST_F(FinishTriggerTest, PlayerTagWinsOnEveryEntryAndLetsOffTheConfetti) {
    MakeMover("Player");
    Frames(3);
    EXPECT_EQ(wins, 0);
    MoveTo(0);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(confetti->ActiveSelf());
    // Going out first makes the second move a new entry; staying inside would not raise another
    // one.
    MoveTo(-5);
    MoveTo(0);
    EXPECT_EQ(wins, 2); // the trigger stays armed
}

TEST_F(FinishTriggerTest, OtherTagsChangeNothing) {
    MakeMover("Untagged");
    MoveTo(0);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(confetti->ActiveSelf());
}
