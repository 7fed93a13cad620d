/*
 * Covers the foundation helpers the game is built on: two ways of finding a service in the scene,
 * a callback list, a stored integer and vector functions. One lookup creates its service when none
 * is found, the other returns an optional that may be empty. The callback list differs from an
 * event channel: it drops equal entries, walks its live contents and logs a failing callback
 * instead of passing the failure on. The stored integer is tested against the platform's
 * preferences.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/foundation/base/Manager.h"
#include "game/foundation/base/SceneSingleton.h"
#include "game/foundation/helpers/CallbackList.h"
#include "game/foundation/helpers/PersistentInt.h"
#include "game/foundation/helpers/VectorExtensions.h"
#include "game/foundation/helpers/VectorUtilities.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {
class TestService : public Manager<TestService> {
    HH_COMPONENT(TestService)
};
class TestSingleton : public SceneSingleton<TestSingleton> {
    HH_COMPONENT(TestSingleton)
};

// Records its name before it fails or leaves, so the output shows which callbacks were reached.
// Both pointers must be set before the list is called.
class Caller : public engine::Component {
    HH_COMPONENT(Caller)
public:
    CallbackList<>* list = nullptr;
    std::vector<std::string>* out = nullptr;
    bool fail = false;
    void Run() {
        out->push_back(Name());
        if (fail) throw engine::Failure("caller failed");
    }
    void RunAndLeave() {
        out->push_back(Name() + "-leaves");
        list->Unregister({this, &Caller::RunAndLeave});
    }
};

using ServicesTest = test::GameFixture;
} // namespace

TEST_F(ServicesTest, ManagerCreatesOneNamedObjectAndALaterOneReplacesIt) {
    // Counting objects before and after shows that the first access creates exactly one object and
    // the second none.
    size_t before = engine.GetScene().ObjectCount();
    TestService& first = TestService::Instance();
    EXPECT_EQ(engine.GetScene().ObjectCount(), before + 1);
    EXPECT_EQ(first.Name(), "TestService");
    EXPECT_EQ(&TestService::Instance(), &first);
    EXPECT_EQ(engine.GetScene().ObjectCount(), before + 1);
    // Adding the component is enough to take over as the instance. The first one stays in the
    // scene, which is why it can be found again once this one is destroyed.
    auto& second = engine.GetScene().CreateObject("another").AddComponent<TestService>();
    EXPECT_EQ(&TestService::Instance(), &second);
    engine.GetScene().Destroy(second.Object());
    Frames(1);
    EXPECT_EQ(&TestService::Instance(), &first); // found again in the scene
}

TEST_F(ServicesTest, InactiveServiceIsNotFoundByEitherLookup) {
    auto& off = engine.GetScene().CreateObject("off", nullptr, false);
    off.AddComponent<TestSingleton>();
    auto& offService = off.AddComponent<TestService>();
    // The lookup passes over the inactive service and returns a different one, since a manager is
    // created when none is found.
    EXPECT_NE(&TestService::Instance(), &offService);
    auto found = TestSingleton::Instance();
    // Unlike the manager, this lookup creates nothing, so the caller has to check the optional
    // before unwrapping it.
    EXPECT_FALSE(found.HasValue());
    EXPECT_THROW(found.Unwrap(), engine::EmptyOptional);
    auto& later = engine.GetScene().CreateObject("on").AddComponent<TestSingleton>();
    EXPECT_EQ(&TestSingleton::Instance().Unwrap(), &later);
}

TEST_F(ServicesTest, CallbackListWalksTheLiveList) {
    CallbackList<> list;
    std::vector<std::string> out;
    auto make = [&](const char* name) -> Caller& {
        auto& c = engine.GetScene().CreateObject(name).AddComponent<Caller>();
        c.list = &list;
        c.out = &out;
        return c;
    };
    auto& a = make("a");
    auto& b = make("b");
    auto& c = make("c");
    list.Register({&a, &Caller::RunAndLeave});
    list.Register({&b, &Caller::Run});
    list.Register({&b, &Caller::Run}); // equal: not added again
    list.Register({&c, &Caller::Run});
    EXPECT_EQ(list.Count(), 3u);
    // The list starts as a, b, c. When a leaves from index 0 it becomes b, c, and the walk goes on
    // at index 1, which is c.
    list.Call();
    // a left, b moved into a's place and was skipped this time.
    EXPECT_EQ(out, (std::vector<std::string>{"a-leaves", "c"}));
    out.clear();
    b.fail = true;
    list.Call();
    EXPECT_EQ(out, (std::vector<std::string>{"b", "c"})); // the failure is logged, c still runs
    EXPECT_TRUE(log.HasErrorContaining("caller failed"));
    list.Unregister({&b, &Caller::Run});
    // One removal leaves just c, which also confirms that the second registration of b was not
    // stored.
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(ServicesTest, PersistentIntReadsOnceAndWritesAtOnce) {
    auto& prefs = engine::Platform::Prefs();
    PersistentInt level("Level", 0);
    EXPECT_EQ(level.Value(), 0);
    EXPECT_FALSE(prefs.HasKey("Level")); // the default is not written
    level.SetValue(3);
    EXPECT_EQ(prefs.GetInt("Level", -1), 3);
    // Emptying the store behind the object's back separates the cached value from the stored one:
    // the next read still gives 3.
    prefs.DeleteAll();
    EXPECT_EQ(level.Value(), 3); // cached
    level.SetValue(4);           // written back at the next change
    EXPECT_EQ(prefs.GetInt("Level", -1), 4);

    prefs.SetInt("COINS", 60);
    PersistentInt coins("COINS", 0);
    coins.SetValue(61); // written before any read: the first read comes from the store
    EXPECT_EQ(coins.Value(), 61);
    // A second object with the same key has no cached value, so reading 61 proves that the write
    // reached the store.
    PersistentInt fresh("COINS", 0);
    EXPECT_EQ(fresh.Value(), 61);
}

// A plain TEST is enough, as these functions work on values and need no engine.
TEST(VectorHelpers, CopiesWithComponentsReplacedOrDropped) {
    namespace VE = VectorExtensions;
    namespace VU = Utilities::VectorUtilities;
    glm::vec3 v{1, 2, 3};
    // The letters name the source of each slot and O stands for zero, so y = 2 lands in the z slot
    // here, while XOZ leaves z = 3 in its place.
    EXPECT_EQ(VE::XOY(v), glm::vec3(1, 0, 2));
    EXPECT_EQ(VE::XOZ(v), glm::vec3(1, 0, 3));
    EXPECT_EQ(VE::IgnoreY(v), glm::vec3(1, 0, 3));
    EXPECT_EQ(VE::XYO(v), glm::vec3(1, 2, 0));
    EXPECT_EQ(VE::Multiply(v, 2, 3, 4), glm::vec3(2, 6, 12));
    int calls = 0;
    EXPECT_EQ(VU::WhereY(v,
                         [&](float y) {
                             ++calls;
                             return y * 2;
                         }),
              glm::vec3(1, 4, 3));
    // The function receives the old component (2 gives 4) and must run once, which matters for
    // callers whose function has side effects.
    EXPECT_EQ(calls, 1);
    // Here the replacement is a plain value instead of a function, and the other components are
    // carried over.
    EXPECT_EQ(VU::WhereW(glm::vec4(1, 2, 3, 4), 9.0f), glm::vec4(1, 2, 3, 9));
    EXPECT_EQ(VU::WhereX(glm::vec2(1, 2), 5.0f), glm::vec2(5, 2));
}
