// A throw that comes to nothing is felt: the real ball template on real physics, landing on the
// ground after scoring, after a hit, or after nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "game/combat/Enemy.h"
#include "game/feedback/MissFeedback.h"
#include "game/feedback/SoundManager.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/constants/Layers.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {

// The ball's radius (template scale 0.28 of a 0.5 sphere) and the floor's top.
constexpr float BALL_RADIUS = 0.14f;
constexpr float FLOOR_TOP = 0.0f;

struct MissFixture : test::CombatFixture {
    int baskets = 0;

    void SetUp() override {
        InstallConfig();
        engine.GetScene().CreateObject("Sounds").AddComponent<SoundManager>();
        Asset<VoidEventSO>("channels/basket").AddListener(engine::Callback<>::Free([this] { ++baskets; }));
        Floor({0, FLOOR_TOP - 0.5f, 0}, {40, 1, 40});
    }
    // The sounds the ball's miss calls for, each known to the audio player, so that a miss is
    // heard on the event log the way the shipped content says it.
    std::vector<std::string> MissSounds(const MissFeedback& miss) {
        std::vector<std::string> ids;
        for (const AuthoredCall& c : miss.onMiss)
            if (c.target == "SoundManager" && c.operation == "PlayAudio") {
                ids.push_back(std::get<std::string>(c.args.values.at(0)));
                audio.AddItem(ids.back(), engine::AudioClip::Tone(300, 0.1f), {});
            }
        return ids;
    }
    static int Plays(const std::string& id) {
        const auto& lines = engine::Platform::Events().Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.value("sdk", "") == "audio" && l.value("play", "") == id;
        }));
    }
    static bool OnTheFloor(const Projectile& ball) {
        return std::abs(ball.GetTransform().Position().y - (FLOOR_TOP + BALL_RADIUS)) < 0.05f;
    }
};

} // namespace

TEST_F(MissFixture, ABallThatLandsHavingDoneNothingIsAMissOnceHoweverItBounces) {
    Projectile& ball = Ball({0, 3, 0}, {2, 4, 0});
    auto* miss = ball.Object().GetComponent<MissFeedback>();
    ASSERT_TRUE(miss) << "templates/ball carries no MissFeedback";
    std::vector<std::string> sounds = MissSounds(*miss);
    ASSERT_FALSE(sounds.empty()) << "the shipped miss makes no sound";
    Frames(180);
    ASSERT_TRUE(OnTheFloor(ball));
    EXPECT_TRUE(miss->Missed());
    for (const auto& id : sounds) EXPECT_EQ(Plays(id), 1) << id;
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(MissFixture, ABasketOrAHitBeforeTheGroundIsNoMiss) {
    // Straight down through the ring of a hoop standing on the floor.
    Spawn("templates/hoop", {0, FLOOR_TOP, 0});
    Enemy& enemy = *Spawn("templates/enemy", {10, FLOOR_TOP, 5}).GetComponent<Enemy>();
    Frames(2);
    Projectile& scorer = Ball({0.1f, 4.0f, 0}, {0, 0, 0});
    // Into the enemy's chest, then down at its feet.
    Projectile& hitter = Ball({10, 1.6f, 2}, {0, 0, 18});
    std::vector<std::string> sounds = MissSounds(*scorer.Object().GetComponent<MissFeedback>());
    Frames(240);
    EXPECT_EQ(baskets, 1);
    EXPECT_GT(enemy.HitsOnHead() + enemy.HitsOnBody(), 0);
    for (const Projectile* ball : {&scorer, &hitter}) {
        EXPECT_TRUE(OnTheFloor(*ball)) << ball->GetTransform().Position().y;
        EXPECT_FALSE(ball->Object().GetComponent<MissFeedback>()->Missed());
    }
    for (const auto& id : sounds) EXPECT_EQ(Plays(id), 0) << id;
}

TEST_F(MissFixture, OnlyTheGroundLayerIsGround) {
    auto& ledge = engine.GetScene().CreateObject("Ledge");
    ledge.SetLayer(Layers::ENVIRONMENT_INT);
    ledge.GetTransform().SetPosition({30, 1, 0});
    ledge.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
    Frames(1);
    Projectile& ball = Ball({30, 3, 0}, {0, 0, 0});
    Frames(20);
    EXPECT_GT(ball.GetTransform().Position().y, 1.9f) << "it should rest on the ledge";
    EXPECT_FALSE(ball.Object().GetComponent<MissFeedback>()->Missed());
}
