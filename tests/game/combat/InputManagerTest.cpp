/*
 * Follows a tap from the engine's input state through InputManager to the shoot channel, where a
 * listener collects each position in `shots`. The manager is built by hand and learns the game
 * state only from events raised while it is listening, so the order of creation, state and tap
 * decides each result. The parameterised test covers sequences of states; the others cover a late
 * listener and what counts as one press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldAccess.h"
#include "engine/input/Input.h"
#include "game/combat/InputManager.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {
struct InputManagerFixture : test::CombatFixture {
    std::vector<glm::vec3> shots;
    GameStateEventSO* gameState = nullptr;
    InputManager* manager = nullptr;

    void SetUp() override {
        gameState = &Asset<GameStateEventSO>("channels/game_state");
        Asset<Vector3EventSO>("channels/shoot")
            .Event()
            .AddListener(engine::Callback<glm::vec3>::Free([this](glm::vec3 p) { shots.push_back(p); }));
    }
    void CreateManager() {
        // Created inactive, so that both channels are set before activation lets the component run
        // with them.
        auto& o = engine.GetScene().CreateObject("InputManager", nullptr, false);
        manager = &o.AddComponent<InputManager>();
        engine::SetField(*manager, "_gameStateEvent", gameState);
        engine::SetField(*manager, "_shootEvent", &Asset<Vector3EventSO>("channels/shoot"));
        o.SetActive(true);
        Frames(1);
    }
};

// `states` are raised in order after the manager exists, and `shots` is what a single tap must
// then yield. With INGAME followed by 7, the 7 is ignored, play goes on and the tap gives 1.
struct StateCase {
    const char* name;
    std::vector<GameState> states;
    size_t shots;
};

struct InputStateTest : InputManagerFixture, ::testing::WithParamInterface<StateCase> {};
} // namespace

TEST_P(InputStateTest, TapsBecomeShotsOnlyWhilePlaying) {
    CreateManager();
    for (GameState s : GetParam().states) gameState->Invoke(s);
    Tap({100.0f, 200.0f});
    // The spare frames give a repeated shot time to show up.
    Frames(3);
    EXPECT_EQ(shots.size(), GetParam().shots);
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, InputStateTest,
    ::testing::Values(StateCase{"NoStateYet", {}, 0}, StateCase{"Menu", {GameState::MENU}, 0},
                      StateCase{"InGame", {GameState::INGAME}, 1}, StateCase{"Failed", {GameState::FAILED}, 0},
                      StateCase{"Victory", {GameState::VICTORY}, 0},
                      StateCase{"FailedAfterPlay", {GameState::INGAME, GameState::FAILED}, 0},
                      StateCase{"VictoryAfterPlay", {GameState::INGAME, GameState::VICTORY}, 0},
                      StateCase{"MenuAfterPlay", {GameState::INGAME, GameState::MENU}, 0},
                      StateCase{"PlayAgainAfterFailing", {GameState::FAILED, GameState::INGAME}, 1},
                      // A value outside the four leaves the state as it was.
                      StateCase{"UnknownAfterPlay", {GameState::INGAME, static_cast<GameState>(7)}, 1},
                      StateCase{"UnknownAfterMenu", {GameState::MENU, static_cast<GameState>(7)}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The channel does not replay its last value to a new listener, so the manager stays
// non-interactable until the next state is raised.
TEST_F(InputManagerFixture, TheStateRaisedBeforeCreationIsNotReported) {
    gameState->Invoke(GameState::INGAME);
    CreateManager();
    Tap({10.0f, 10.0f});
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(manager->Interactable());
}

TEST_F(InputManagerFixture, OneShotPerPressAtThePointerPosition) {
    CreateManager();
    gameState->Invoke(GameState::INGAME);
    auto& input = engine::Input::State();

    // A press held over several frames, with a second down report while held, is one shot.
    input.BeginFrame();
    input.PointerDown({120.5f, 300.25f});
    input.PointerDown({121.0f, 301.0f});
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        input.BeginFrame();
        input.PointerMove({130.0f, 310.0f});
        Frames(1);
    }
    ASSERT_EQ(shots.size(), 1u);
    // The later of the two reports in the frame gives the position, and the moves to (130, 310)
    // while held neither add a shot nor shift this one. Screen points travel with z = 0.
    EXPECT_EQ(shots[0], glm::vec3(121.0f, 301.0f, 0.0f));

    // Released and pressed again elsewhere: a second shot there.
    input.BeginFrame();
    // The release ends the first press; the tap after it can then count as a new one.
    input.PointerUp({130.0f, 310.0f});
    Frames(1);
    Tap({400.0f, 50.0f});
    Frames(1);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1], glm::vec3(400.0f, 50.0f, 0.0f));

    // Only the primary button shoots.
    input.BeginFrame();
    input.PointerDown({200.0f, 200.0f}, 1);
    Frames(1);
    input.BeginFrame();
    input.PointerUp({200.0f, 200.0f}, 1);
    Frames(1);
    EXPECT_EQ(shots.size(), 2u);
}
