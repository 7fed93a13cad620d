#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
struct Listener : Component {
    HH_COMPONENT(Listener)
public:
    std::vector<int>* out = nullptr;
    int id = 0;
    // Packs listener and value into one number: id 1 hearing 5 records 105, id 2 records 205.
    void Hear(int v) { out->push_back(id * 100 + v); }
    void Other(int v) { out->push_back(-v); }
};
} // namespace

TEST(Callback, EqualityIsTargetAndOperation) {
    Scene scene; // a live scene, as the frame loop holds
    auto& a = scene.CreateObject("a").AddComponent<Listener>();
    auto& b = scene.CreateObject("b").AddComponent<Listener>();
    using C = Callback<int>;
    EXPECT_TRUE(C(&a, &Listener::Hear) == C(&a, &Listener::Hear));
    EXPECT_FALSE(C(&a, &Listener::Hear) == C(&b, &Listener::Hear));
    EXPECT_FALSE(C(&a, &Listener::Hear) == C(&a, &Listener::Other));
}

TEST(EventList, SettledAtRaiseSkipsDestroyedTargetsAndFailuresReachTheRaiser) {
    Scene scene; // a live scene, as the frame loop holds
    std::vector<int> out;
    auto& a = scene.CreateObject("a").AddComponent<Listener>();
    auto& b = scene.CreateObject("b").AddComponent<Listener>();
    a.out = b.out = &out;
    a.id = 1;
    b.id = 2;
    EventList<int> list;
    list.AddListener({&a, &Listener::Hear});
    // Sits between a and b, so b is removed before its turn in the same raise. The callback passed
    // here is built anew and matches b's entry by equality.
    list.AddListener(Callback<int>::Free([&](int) { list.RemoveListener({&b, &Listener::Hear}); }));
    list.AddListener({&b, &Listener::Hear});
    list.Invoke(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205})); // removed mid-raise, still called this time
    out.clear();
    list.Invoke(6);
    EXPECT_EQ(out, (std::vector<int>{106}));
    scene.Destroy(a.Object());
    scene.FlushDestroyed();
    out.clear();
    // The entry for a was not removed, but its target is gone. The free callable still runs, and
    // removing b a second time changes nothing.
    list.Invoke(7);
    EXPECT_TRUE(out.empty());
    EventList<> failing;
    failing.AddListener(Callback<>::Free([] { throw Failure("x"); }));
    EXPECT_THROW(failing.Invoke(), Failure);
}

// Raises inside raises (the same list again, another of its kind) each settle their own list:
// the inner one neither clobbers nor shortens the outer one's, and a failure deep inside leaves
// the next raise whole.
TEST(EventList, RaisesInsideRaisesEachCallTheirOwnSettledList) {
    std::vector<int> out;
    EventList<int> outer, inner;
    inner.AddListener(Callback<int>::Free([&](int v) { out.push_back(1000 + v); }));
    outer.AddListener(Callback<int>::Free([&](int v) { out.push_back(v); }));
    outer.AddListener(Callback<int>::Free([&](int v) {
        if (v > 0) outer.Invoke(v - 1); // the same list, one level deeper
        inner.Invoke(v);
    }));
    outer.AddListener(Callback<int>::Free([&](int v) { out.push_back(-v); }));
    outer.Invoke(2);
    EXPECT_EQ(out, (std::vector<int>{2, 1, 0, 1000, 0, 1001, -1, 1002, -2}));

    bool fail = true;
    inner.AddListener(Callback<int>::Free([&](int) {
        if (fail) throw Failure("deep");
    }));
    EXPECT_THROW(outer.Invoke(1), Failure);
    fail = false;
    out.clear();
    outer.Invoke(0);
    EXPECT_EQ(out, (std::vector<int>{0, 1000, 0}));
}

TEST(Callback, FreeCallablesOfDifferentKindsAreNotEqual) {
    auto a = Callback<>::Free([] {});
    auto b = Callback<>::Free([] {});
    auto c = Callback<int>::Free([](int) {});
    // Each lambda expression has its own type, so even two with the same text count as different
    // kinds.
    auto d = Callback<int>::Free([](int) {});
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(c == d);
}

// A list of the same kind built up during a raise (a scene built by a raise) asks for more room
// than the raise's own copy has: the raise walks its copy to the end, and a raise of the big list
// inside and after it calls every one of its callbacks.
TEST(EventList, ListsGrownDuringARaiseLeaveTheRaisesCopyWhole) {
    std::vector<int> out;
    EventList<int> outer, built;
    outer.AddListener(Callback<int>::Free([&](int v) { out.push_back(v); }));
    outer.AddListener(Callback<int>::Free([&](int) {
        for (int i = 0; i < 300; ++i)
            built.AddListener(Callback<int>::Free([&out, i](int) { out.push_back(1000 + i); }));
        built.Invoke(0);
    }));
    for (int i = 0; i < 3; ++i) outer.AddListener(Callback<int>::Free([&out, i](int) { out.push_back(-1 - i); }));
    outer.Invoke(7);
    std::vector<int> expected = {7};
    for (int i = 0; i < 300; ++i) expected.push_back(1000 + i);
    expected.insert(expected.end(), {-1, -2, -3});
    EXPECT_EQ(out, expected);
    out.clear();
    built.Invoke(0);
    EXPECT_EQ(out.size(), 300u);
}

TEST(Callback, AMemberOperationIsCalledOnItsTargetAndCopiesCallTheSame) {
    Scene scene;
    std::vector<int> out;
    auto& a = scene.CreateObject("a").AddComponent<Listener>();
    a.out = &out;
    a.id = 3;
    Callback<int> hear(&a, &Listener::Hear);
    Callback<int> copy = hear;
    ASSERT_TRUE(static_cast<bool>(copy));
    hear(1);
    copy(2);
    Callback<int>(&a, &Listener::Other)(4);
    EXPECT_EQ(out, (std::vector<int>{301, 302, -4}));
    EXPECT_FALSE(static_cast<bool>(Callback<int>()));
}
