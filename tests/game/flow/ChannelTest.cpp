/*
 * Exercises event channels by registering small listener components and reading back the names
 * they write into one shared vector. Each test builds its listeners through the fixture, raises
 * the channel and compares the vector with the expected call order. Between raises the vector is
 * cleared, so a comparison covers one raise. The cases cover duplicates, changes to the list
 * during a raise, destroyed and failing listeners, and a channel whose event list is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;
using engine::Callback;

namespace {
// Both pointers are borrowed from the fixture and have to be set before a handler runs, which
// MakeEar does.
class Ear : public engine::Component {
    HH_COMPONENT(Ear)
public:
    std::vector<std::string>* out = nullptr;
    VoidEventSO* channel = nullptr;
    bool fail = false;
    void Hear() {
        // The name is recorded before the throw, so a failing listener still shows up in the
        // vector as called.
        out->push_back(Name());
        if (fail) throw engine::Failure("ear failed");
    }
    void HearAndLeave() {
        out->push_back(Name() + "-leaves");
        channel->RemoveListener({this, &Ear::HearAndLeave});
    }
    void HearState(GameState s) { out->push_back(Name() + ":" + ToString(s)); }
};

struct ChannelTest : test::GameFixture {
    std::vector<std::string> heard;
    VoidEventSO channel;
    Ear& MakeEar(const char* name) {
        auto& e = engine.GetScene().CreateObject(name).AddComponent<Ear>();
        e.out = &heard;
        e.channel = &channel;
        return e;
    }
};
} // namespace

TEST_F(ChannelTest, DuplicatesAreCalledTwiceAndOneRemovalTakesBoth) {
    auto& a = MakeEar("a");
    channel.AddListener({&a, &Ear::Hear});
    channel.AddListener({&a, &Ear::Hear});
    channel.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
    channel.RemoveListener({&a, &Ear::Hear}); // built afresh: matched by target and operation
    heard.clear();
    channel.Invoke();
    EXPECT_TRUE(heard.empty());
}

TEST_F(ChannelTest, RaiseIsSettledWhenItBegins) {
    auto& a = MakeEar("a");
    auto& b = MakeEar("b");
    channel.AddListener({&a, &Ear::HearAndLeave});
    channel.AddListener({&b, &Ear::Hear});
    // a removes itself, and c is added during the raise: neither affects this raise.
    auto& c = MakeEar("c");
    // The second raise runs this lambda again and registers c a second time, but c is heard once
    // there because that raise also keeps to the listeners it started with.
    channel.AddListener(Callback<>::Free([&] { channel.AddListener({&c, &Ear::Hear}); }));
    channel.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"a-leaves", "b"}));
    heard.clear();
    channel.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
}

TEST_F(ChannelTest, DestroyedListenerIsSkippedAndTheRestStillHear) {
    auto& a = MakeEar("a");
    auto& b = MakeEar("b");
    channel.AddListener({&a, &Ear::Hear});
    channel.AddListener({&b, &Ear::Hear});
    engine.GetScene().Destroy(a.Object());
    // A frame passes between the destroy request and the raise, so the raise meets a registration
    // whose target is already gone.
    Frames(1);
    channel.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST_F(ChannelTest, FailingListenerEndsTheRaiseAndReachesTheRaiser) {
    auto& a = MakeEar("a");
    auto& b = MakeEar("b");
    a.fail = true;
    channel.AddListener({&a, &Ear::Hear});
    channel.AddListener({&b, &Ear::Hear});
    EXPECT_THROW(channel.Invoke(), engine::Failure);
    // The missing "b" shows that the exception cuts the raise short instead of being held until
    // the remaining listeners have run.
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(ChannelTest, GameStateIsStoredFirstAndRepeatedStatesAreAnnouncedAgain) {
    GameStateEventSO states;
    auto& a = MakeEar("a");
    states.AddListener({&a, &Ear::HearState});
    states.Invoke(GameState::INGAME);
    // The same value is sent twice on purpose: a channel that compared with its stored state would
    // announce it once.
    states.Invoke(GameState::INGAME);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:INGAME", "a:INGAME"}));
    states.DropEventList();
    states.Invoke(GameState::VICTORY); // no list: the state is still stored
    EXPECT_EQ(states.GameState(), GameState::VICTORY);
    EXPECT_THROW(states.AddListener({&a, &Ear::HearState}), engine::MissingReference);
}

TEST_F(ChannelTest, MissingEventListFailsOnRegistrationButNotOnRaise) {
    channel.DropEventList();
    auto& a = MakeEar("a");
    EXPECT_NO_THROW(channel.Invoke());
    EXPECT_THROW(channel.AddListener({&a, &Ear::Hear}), engine::MissingReference);
    EXPECT_THROW(channel.RemoveListener({&a, &Ear::Hear}), engine::MissingReference);
    Vector3EventSO shoot;
    shoot.DropEventList();
    // Going through Event() reaches the list itself, so a dropped list throws here, whereas the
    // channel's own Invoke above tolerates it.
    EXPECT_THROW(shoot.Event().Invoke({1, 2, 3}), engine::MissingReference);
}
