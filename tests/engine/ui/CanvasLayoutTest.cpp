// Canvas layout: the scale rule, rectangles resolved down the hierarchy in canvas units, the
// screen-point maths, and what nested canvas groups make of the objects below them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/FieldAccess.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutReport.h"
#include "engine/ui/SafeArea.h"

namespace engine {
namespace {

// The two ratios, screen width over reference width and screen height over reference height, are
// blended by their powers of two, not averaged. At 1080x480 they are 2 and 0.5, so half way gives
// 2^0 = 1, where a plain average would give 1.25. At 1080x960 they are 2 and 1, which gives 2^0.5,
// the square root of 2.
TEST(CanvasScaleTest, MatchesWidthHeightOrABlendInPowersOfTwo) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{540, 960}, 0.0f, 1.0f},  {{540, 960}, 1.0f, 1.0f},  {{1080, 1920}, 0.5f, 2.0f},
        {{1080, 960}, 0.0f, 2.0f}, {{1080, 960}, 1.0f, 1.0f}, {{1080, 960}, 0.5f, std::sqrt(2.0f)},
        {{1080, 480}, 0.5f, 1.0f}, {{270, 960}, 0.0f, 0.5f},  {{1080, 960}, 7.0f, 1.0f}, // match clamps to 1
        {{0, 960}, 0.0f, 1.0f}, // a collapsed window does not divide by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(Canvas::ScaleFor({540, 960}, c.match, c.screen), c.scale, 1e-5f);
    }
    // The guard holds on the reference side too: a zero reference width would be the divisor of
    // the width ratio, and the scale falls back to 1.
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({0, 960}, 0.0f, {540, 960}), 1.0f);
}

// EXPAND takes the smaller of the two ratios and SHRINK the larger. At 900x600 the ratios are
// 900/540 = 1.6667 and 600/960 = 0.625, so EXPAND gives 0.625 and SHRINK 1.6667.
TEST(CanvasScaleTest, ExpandFitsTheWholeReferenceOnEveryShapeAndShrinkFillsIt) {
    struct Case {
        glm::vec2 screen;
        float expand, shrink;
    } cases[] = {
        {{540, 960}, 1.0f, 1.0f},      {{1080, 1920}, 2.0f, 2.0f},       {{720, 1280}, 4.0f / 3.0f, 4.0f / 3.0f},
        {{900, 600}, 0.625f, 1.6667f}, {{1280, 1024}, 1.0667f, 2.3704f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        // The match of 0.5 must have no effect in these two modes. If it were still blended in,
        // 900x600 would come out near 1.02 instead of 0.625.
        float expand = Canvas::ScaleFor({540, 960}, 0.5f, c.screen, Canvas::EXPAND);
        EXPECT_NEAR(expand, c.expand, 1e-3f);
        EXPECT_NEAR(Canvas::ScaleFor({540, 960}, 0.5f, c.screen, Canvas::SHRINK), c.shrink, 1e-3f);
        // The reference rectangle always fits inside the screen, touching two of its sides.
        EXPECT_LE(540 * expand, c.screen.x + 0.01f);
        EXPECT_LE(960 * expand, c.screen.y + 0.01f);
        // One of the two products has to equal its screen side, or the scale would be smaller than
        // it could be. At 900x600 the height touches (960 * 0.625 = 600) while the width takes
        // 337.5 of 900.
        EXPECT_TRUE(std::abs(540 * expand - c.screen.x) < 0.01f || std::abs(960 * expand - c.screen.y) < 0.01f);
    }
}

// A canvas at scale 2 with one inset panel, which the tests below hang their objects on. The
// screen is twice the reference on both axes, so the match value makes no difference: the canvas
// is 270x480 units and a unit is two pixels.
class CanvasLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = scene.CreateObject("Canvas");
        canvas = &o.AddComponent<Canvas>();
        canvas->referenceResolution = {270, 480}; // the 540x960 screen is twice that
        panel = &scene.CreateObject("Panel", &o);
        auto& rt = panel->AddComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({1, 1});
        // With anchors at opposite corners the size delta is added to the parent's size: 270 - 20
        // = 250 wide and 480 - 40 = 440 high. The pivot is left at its default, and the centred
        // result (10,20)-(260,460) depends on that default being the middle.
        rt.SetSizeDelta({-20, -40}); // 10 in from each side, 20 from top and bottom
    }
    RectTransform& AddRect(const char* name, SceneObject* parent) {
        return scene.CreateObject(name, parent).AddComponent<RectTransform>();
    }

    const glm::vec2 SCREEN{540, 960};
    Engine engine; // owns the input state the layout reads its safe insets from
    // Separate from the scene the engine holds, and no test here runs an engine frame. Layouts
    // therefore change only when a test calls Build, and destroyed objects go when a test calls
    // FlushDestroyed.
    Scene scene;
    Canvas* canvas = nullptr;
    SceneObject* panel = nullptr;
};

// A rectangle's size is the span between its anchors plus the size delta, and its pivot sits at
// the anchor point plus the anchored position. For the off-centre pivot the anchor point is the
// panel's middle (135,240). A quarter of the width 100 lies left of it and the whole height 50
// below it, giving (110,190)-(210,240).
TEST_F(CanvasLayoutTest, ResolvesStretchedAndPointAnchorsInsideAScaledCanvas) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 min, max; // expected, canvas units; the panel spans (10,20)-(260,460)
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {85, 215}, {185, 265}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {215, 415}, {255, 455}},
        {"bottom-left, offset", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {30, 20}, {20, 30}, {50, 50}},
        {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1.0f}, {0, 0}, {100, 50}, {110, 190}, {210, 240}},
        {"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-10, 30}, {15, 20}, {255, 50}},
        {"stretched both ways, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {0, 0}, {15, 15}, {265, 455}},
        {"stretched half way up", {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 240}, {260, 460}},
    };
    // These pointers are held while more objects are created, so the test needs components to keep
    // their address as the scene grows.
    std::vector<RectTransform*> rects;
    for (const auto& c : cases) {
        auto& rt = AddRect(c.name, panel);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.size);
        rects.push_back(&rt);
    }
    CanvasLayout layout;
    layout.Build(scene, SCREEN);
    ASSERT_NE(layout.NodeOf(*panel), nullptr);
    EXPECT_EQ(layout.NodeOf(*panel)->rect.min, glm::vec2(10, 20));
    EXPECT_EQ(layout.NodeOf(*panel)->rect.max, glm::vec2(260, 460));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const UiNode* node = layout.NodeOf(rects[i]->Object());
        ASSERT_NE(node, nullptr);
        // The rectangles stay in canvas units. The scale is carried beside them on the node and is
        // not multiplied in, which is why the expected corners are the same numbers as in the
        // table.
        EXPECT_FLOAT_EQ(node->scale, 2.0f);
        EXPECT_EQ(node->rect.min, cases[i].min);
        EXPECT_EQ(node->rect.max, cases[i].max);
        // The walk-up resolution game code uses agrees with the frame's layout.
        auto alone = CanvasLayout::RectOf(rects[i]->Object(), SCREEN);
        ASSERT_TRUE(alone);
        EXPECT_EQ(alone->min, cases[i].min);
        EXPECT_EQ(alone->max, cases[i].max);
    }
}

// Holder passes the panel's rectangle on unchanged, so Inner, anchored to its bottom-left corner,
// starts at (10,20) and not at the canvas origin.
TEST_F(CanvasLayoutTest, ObjectsWithoutARectTakeTheirParentsAndDrawInHierarchyOrder) {
    auto& holder = scene.CreateObject("Holder", panel); // no RectTransform
    auto& inner = AddRect("Inner", &holder);
    inner.SetAnchorMin({0, 0});
    inner.SetAnchorMax({0, 0});
    inner.SetPivot({0, 0});
    inner.SetSizeDelta({10, 10});
    // Created inactive through the third argument. UnderHidden is not switched off itself, yet it
    // must be missing from the node list compared below, because an inactive object cuts off its
    // whole branch.
    auto& hidden = scene.CreateObject("Hidden", panel, false);
    scene.CreateObject("UnderHidden", &hidden);

    CanvasLayout layout;
    layout.Build(scene, SCREEN);
    EXPECT_EQ(layout.NodeOf(holder)->rect.min, glm::vec2(10, 20));
    EXPECT_EQ(layout.NodeOf(holder)->rect.max, glm::vec2(260, 460));
    EXPECT_EQ(layout.NodeOf(inner.Object())->rect.min, glm::vec2(10, 20));
    EXPECT_EQ(layout.NodeOf(hidden), nullptr) << "inactive objects are not laid out";
    std::vector<std::string> order;
    for (const UiNode& n : layout.Nodes()) order.push_back(n.object->Name());
    // Parents come before their children in the node list. Comparing the full list also catches an
    // extra node, such as one for UnderHidden.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Panel", "Holder", "Inner"}));

    // Objects off every canvas have no rectangle.
    auto& loose = scene.CreateObject("Loose");
    EXPECT_FALSE(CanvasLayout::RectOf(loose, SCREEN));
    // The two calls answer differently for an object on no canvas: RectOf returns an empty result
    // that can be tested, while PivotToScreen has no point to give and throws Failure.
    EXPECT_THROW(CanvasLayout::PivotToScreen(loose.AddComponent<RectTransform>(), SCREEN), Failure);
}

TEST_F(CanvasLayoutTest, ScreenPointsMapToAnchoredPositionsAndBack) {
    auto& coin = AddRect("Coin", panel);
    coin.SetAnchors({1, 1}, {1, 1});
    coin.SetPivot({0.5f, 0.5f});
    coin.SetSizeDelta({20, 20});
    // Screen (100, 200) px is canvas (50, 100); the anchor is the panel's top-right (260, 460).
    glm::vec2 pos = CanvasLayout::ScreenToAnchoredPosition(coin, {100, 200}, SCREEN);
    // The pixels are divided by the scale of 2 and the anchor point is taken off, which gives
    // (-210,-360). The coin's size does not enter, since an anchored position places the pivot and
    // not a corner.
    EXPECT_EQ(pos, glm::vec2(50 - 260, 100 - 460));
    coin.SetAnchoredPosition(pos);
    EXPECT_EQ(CanvasLayout::PivotToScreen(coin, SCREEN), glm::vec2(100, 200));
    EXPECT_EQ(canvas->ScreenToCanvas({100, 200}, SCREEN), glm::vec2(50, 100));
    EXPECT_EQ(canvas->CanvasToScreen({50, 100}, SCREEN), glm::vec2(100, 200));
    // On a wider screen matched by width the same point lands elsewhere in canvas units.
    glm::vec2 wide(1080, 960);
    // Conversion and readback must be given the same screen size, because the scale and the
    // panel's top-right corner both follow from it. This is a round trip, so it holds whatever
    // scale the shape yields.
    coin.SetAnchoredPosition(CanvasLayout::ScreenToAnchoredPosition(coin, {300, 300}, wide));
    EXPECT_NEAR(CanvasLayout::PivotToScreen(coin, wide).x, 300.0f, 1e-3f);
    EXPECT_NEAR(CanvasLayout::PivotToScreen(coin, wide).y, 300.0f, 1e-3f);
}

// Alpha multiplies from group to group: 0.5 on the panel times 0.5 on Mid gives 0.25, and Leaf,
// with no group, takes that over. Interactable is lost as soon as a group above forbids it.
TEST_F(CanvasLayoutTest, GroupsMultiplyAlphaDownUnlessTheyIgnoreTheirParents) {
    auto& outer = panel->AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    outer.SetInteractable(false);
    auto& mid = scene.CreateObject("Mid", panel);
    mid.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& leaf = scene.CreateObject("Leaf", &mid);
    auto& island = scene.CreateObject("Island", &mid);
    auto& own = island.AddComponent<CanvasGroup>();
    own.SetAlpha(0.8f);
    // This cuts off all that the groups above say, not just their alpha: Island shows at its own
    // 0.8 and is interactable again although the panel's group is not.
    own.SetIgnoreParentGroups(true);
    auto& muted = scene.CreateObject("Muted", panel);
    auto& off = muted.AddComponent<CanvasGroup>();
    off.SetAlpha(0.0f);
    // Muted therefore shows at the panel's 0.5. Were its own alpha of 0 still counted, the result
    // would be 0.
    off.SetEnabled(false); // a disabled group has no say

    CanvasLayout layout;
    layout.Build(scene, SCREEN);
    struct Case {
        SceneObject* object;
        float alpha;
        bool interactable;
    } cases[] = {{panel, 0.5f, false},
                 {&mid, 0.25f, false},
                 {&leaf, 0.25f, false},
                 {&island, 0.8f, true},
                 {&muted, 0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object->Name());
        EXPECT_FLOAT_EQ(layout.NodeOf(*c.object)->groups.alpha, c.alpha);
        EXPECT_EQ(layout.NodeOf(*c.object)->groups.interactable, c.interactable);
        // The walk-up the buttons use gives the same answer as the layout's walk down.
        EXPECT_FLOAT_EQ(CanvasGroup::EffectAt(*c.object).alpha, c.alpha);
        EXPECT_EQ(CanvasGroup::EffectAt(*c.object).interactable, c.interactable);
    }
}

// What the page reports of a named object: its rectangle in screen pixels, safe area included;
// nothing for a path that leads nowhere or to an object on no canvas.
TEST_F(CanvasLayoutTest, TheLayoutReportGivesScreenRectanglesByPath) {
    auto& corner = AddRect("Corner", panel);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({40, 20});
    corner.Object().AddComponent<SafeArea>();
    scene.CreateObject("Loose");
    // The four numbers are the left, bottom, right and top edges in pixels, so the panel's
    // (10,20)-(260,460) comes out doubled.
    EXPECT_EQ(LayoutReport::ScreenRect(scene, "Canvas/Panel", SCREEN), glm::vec4(20, 40, 520, 920));
    EXPECT_EQ(LayoutReport::ScreenRect(scene, "Canvas", SCREEN), glm::vec4(0, 0, 540, 960));
    Input::State().SetSafeInsets({0, 0, 0, 120}); // 60 canvas units at the top: below the panel's edge
    // The covered strip begins at 480 - 60 = 420 units and the panel's top is at 460, so the
    // corner drops by 40 units and not by the full 60. Its rectangle becomes (220,400)-(260,420),
    // or 440, 800, 520, 840 in pixels.
    auto notched = LayoutReport::ScreenRect(scene, "Canvas/Panel/Corner", SCREEN);
    Input::State().SetSafeInsets(glm::vec4(0.0f));
    EXPECT_EQ(notched, glm::vec4(440, 800, 520, 840));
    EXPECT_EQ(LayoutReport::ScreenRect(scene, "Canvas/Panel/Corner", SCREEN), glm::vec4(440, 880, 520, 920));
    // The paths fail in different ways: empty, an unknown root, an unknown child, a trailing
    // slash, and an object that exists but lies on no canvas. Each must give an empty result and
    // not a zero rectangle.
    for (const char* nowhere : {"", "Nothing", "Canvas/Nothing", "Canvas/Panel/", "Loose"})
        EXPECT_EQ(LayoutReport::ScreenRect(scene, nowhere, SCREEN), std::nullopt) << nowhere;
}

TEST_F(CanvasLayoutTest, SafeAreaObjectsKeepClearOfTheCoveredEdgesAndOthersDoNot) {
    auto& corner = AddRect("Corner", &canvas->Object());
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({40, 20});
    corner.Object().AddComponent<SafeArea>();
    auto& backdrop = AddRect("Backdrop", &canvas->Object());
    backdrop.SetAnchorMin({0, 0});
    backdrop.SetAnchorMax({1, 1});
    backdrop.SetSizeDelta({0, 0});
    // A notch of 60 pixels at the top and rounded corners of 20 on the right: 30 and 10 canvas units.
    Input::State().SetSafeInsets({0, 0, 20, 60});
    CanvasLayout layout;
    layout.Build(scene, SCREEN);
    // Clearing the insets after Build does not touch the rectangles already worked out, so the
    // checks that follow still see the notched layout.
    Input::State().SetSafeInsets(glm::vec4(0.0f));
    // The corner hangs directly on the canvas, so both insets count in full: 270 - 10 = 260 and
    // 480 - 30 = 450.
    EXPECT_EQ(layout.NodeOf(corner.Object())->rect.max, glm::vec2(260, 450));
    EXPECT_EQ(layout.NodeOf(corner.Object())->rect.min, glm::vec2(220, 430));
    EXPECT_EQ(layout.NodeOf(backdrop.Object())->rect.max, glm::vec2(270, 480)) << "backdrops still cover the screen";
    // Without a report the corner sits in the very corner.
    layout.Build(scene, SCREEN);
    // The same layout object is built again with nothing in the scene altered, so Build has to
    // notice the changed insets by itself. RectOf keeps no layout and must reach the same answer.
    EXPECT_EQ(layout.NodeOf(corner.Object())->rect.max, glm::vec2(270, 480));
    EXPECT_EQ(CanvasLayout::RectOf(corner.Object(), SCREEN)->max, glm::vec2(270, 480));
}

// A kept layout against one built from nothing: they must agree node for node.
void ExpectSameAsFresh(const CanvasLayout& kept, const Scene& scene, glm::vec2 screen) {
    CanvasLayout fresh;
    fresh.Build(scene, screen);
    // The count is asserted first because the loop indexes both lists by the same number. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(kept.Nodes().size(), fresh.Nodes().size());
    for (size_t i = 0; i < fresh.Nodes().size(); ++i) {
        const UiNode& a = kept.Nodes()[i];
        const UiNode& b = fresh.Nodes()[i];
        SCOPED_TRACE(b.object->Name());
        EXPECT_EQ(a.object, b.object);
        EXPECT_EQ(a.canvas, b.canvas);
        // Compared exactly, with no tolerance: a partial refresh must do the same arithmetic as a
        // full build, or small differences could pile up over many frames.
        EXPECT_EQ(a.rect.min, b.rect.min);
        EXPECT_EQ(a.rect.max, b.rect.max);
        EXPECT_EQ(a.scale, b.scale);
        EXPECT_EQ(a.groups.alpha, b.groups.alpha);
        EXPECT_EQ(a.groups.interactable, b.groups.interactable);
        EXPECT_EQ(a.groups.blocksRaycasts, b.groups.blocksRaycasts);
        auto ga = kept.GraphicsOf(a), gb = fresh.GraphicsOf(b);
        ASSERT_EQ(ga.size(), gb.size());
        for (size_t g = 0; g < ga.size(); ++g) EXPECT_EQ(ga[g].component, gb[g].component);
    }
}

// Returns a bool instead of failing, since its caller expects a difference. Object pointers are
// compared by address and never followed, because an old copy of the nodes may still name a
// destroyed object. Canvas and graphics are not compared.
bool SameNodes(const std::vector<UiNode>& a, const std::vector<UiNode>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].object != b[i].object || a[i].rect.min != b[i].rect.min || a[i].rect.max != b[i].rect.max ||
            a[i].scale != b[i].scale || a[i].groups.alpha != b[i].groups.alpha ||
            a[i].groups.interactable != b[i].groups.interactable ||
            a[i].groups.blocksRaycasts != b[i].groups.blocksRaycasts)
            return false;
    return true;
}

// A layout kept from frame to frame: a small tree on two canvases, the second one under an
// object with a group of its own, and a notch so the safe area counts.
class KeptLayoutTest : public CanvasLayoutTest {
protected:
    // The base must run first, as it creates the canvas and the panel. The tree is then Canvas,
    // Panel, Row with Leaf, Bare and Deep inside Bare, and Side next to Row; apart from it stands
    // Holder, with Over and Badge. The node counts expected further down are read off this tree.
    void SetUp() override {
        CanvasLayoutTest::SetUp();
        Input::State().SetSafeInsets({0, 0, 0, 120});
        row = &AddRect("Row", panel);
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        row->SetSizeDelta({0, 50});
        row->Object().AddComponent<SafeArea>();
        rowGroup = &row->Object().AddComponent<CanvasGroup>();
        leaf = &AddRect("Leaf", &row->Object());
        leaf->SetSizeDelta({20, 20});
        leafGroup = &leaf->Object().AddComponent<CanvasGroup>();
        leafGroup->SetAlpha(0.9f);
        bare = &scene.CreateObject("Bare", &row->Object());
        deep = &AddRect("Deep", bare);
        side = &AddRect("Side", panel);
        auto& holder = scene.CreateObject("Holder");
        holderGroup = &holder.AddComponent<CanvasGroup>();
        auto& overObject = scene.CreateObject("Over", &holder);
        over = &overObject.AddComponent<Canvas>();
        // Against the 540x960 screen the width ratio is 1 and the height ratio 2. The two differ
        // on purpose: with equal ratios, changing the match or the match mode would leave the
        // scale as it was.
        over->referenceResolution = {540, 480};
        over->sortingOrder = 1;
        AddRect("Badge", &overObject).SetAnchoredPosition({30, 0});
    }
    // Done here and not at the end of each test, so the insets are cleared even when an assertion
    // ends a test early.
    void TearDown() override { Input::State().SetSafeInsets(glm::vec4(0.0f)); }

    RectTransform *row = nullptr, *leaf = nullptr, *deep = nullptr, *side = nullptr;
    CanvasGroup *rowGroup = nullptr, *leafGroup = nullptr, *holderGroup = nullptr;
    SceneObject* bare = nullptr;
    Canvas* over = nullptr;
};

// The cases run in order on one tree and build on each other, so their order matters. Leaf
// ignoring its parents shows only because Row's group was changed before it, and disabling that
// group shows for the same reason. The counted cases come before Side moves under Row, after which
// a change to Row would reach five nodes and not four.
TEST_F(KeptLayoutTest, EveryKindOfChangeReachesTheKeptLayoutAndValuesRedoOnlyWhatLiesBelow) {
    constexpr int WHOLE = -1; // the change lays everything out again
    struct Case {
        const char* name;
        std::function<void()> change;
        int nodesRedone; // for a value change: the changed object and everything below it
    } cases[] = {
        {"anchored position",
         [&] {
             // Four nodes: Row, Leaf, Bare and Deep. Bare has no rectangle of its own but takes
             // Row's, so it has to be redone for Deep to follow.
             row->SetAnchoredPosition({5, -7});
         },
         4},
        {"anchors",
         [&] {
             leaf->SetAnchors({0, 0}, {1, 0});
         },
         1},
        {"pivot",
         [&] {
             deep->SetPivot({0, 1});
         },
         1},
        {"size",
         [&] {
             side->SetSizeDelta({33, 44});
         },
         1},
        {"a field set by name", [&] { SetField(*leaf, "sizeDelta", glm::vec2(12, 8)); }, 1},
        {"a parent's rectangle moves what is below",
         [&] {
             // Six nodes: the panel, the four of Row's branch, and Side. The canvas above the
             // panel and the whole second canvas must be left alone.
             panel->GetComponent<RectTransform>()->SetPivot({0, 0});
         },
         6},
        {"group alpha", [&] { rowGroup->SetAlpha(0.5f); }, 4},
        {"group interactable", [&] { rowGroup->SetInteractable(false); }, 4},
        {"group blocks raycasts", [&] { rowGroup->SetBlocksRaycasts(false); }, 4},
        {"group ignores its parents", [&] { leafGroup->SetIgnoreParentGroups(true); }, 1},
        {"group above a canvas", [&] { holderGroup->SetAlpha(0.25f); }, 2},
        {"deactivated", [&] { bare->SetActive(false); }, WHOLE},
        {"activated again", [&] { bare->SetActive(true); }, WHOLE},
        {"safe area added", [&] { side->Object().AddComponent<SafeArea>(); }, WHOLE},
        {"re-parented", [&] { side->Object().SetParent(&row->Object()); }, WHOLE},
        {"rectangle added", [&] { bare->AddComponent<RectTransform>(); }, WHOLE},
        {"group disabled", [&] { rowGroup->SetEnabled(false); }, WHOLE},
        {"object added",
         [&] {
             AddRect("Late", panel).SetAnchoredPosition({0, 60});
         },
         WHOLE},
        {"object destroyed",
         [&] {
             scene.Destroy(deep->Object());
             // Destroy alone leaves the object in place until this call, so without it the layout
             // would have nothing to notice. The deep pointer is dead from here on, and no later
             // case may use it.
             scene.FlushDestroyed();
         },
         WHOLE},
        {"canvas reference size",
         [&] {
             // The canvas settings are assigned directly and not through a setter, so Build has to
             // find the change itself. The scale falls from 2 to 1.
             canvas->referenceResolution = {540, 960};
         },
         WHOLE},
        {"canvas match", [&] { over->matchWidthOrHeight = 1.0f; }, WHOLE},
        {"canvas screen match mode", [&] { over->screenMatchMode = Canvas::EXPAND; }, WHOLE},
        {"canvas sorting order", [&] { over->sortingOrder = -1; }, WHOLE},
        {"canvas disabled", [&] { over->SetEnabled(false); }, WHOLE},
    };
    CanvasLayout kept;
    kept.Build(scene, SCREEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since the next Build changes the kept nodes in place. Together with the counters
        // it is taken before the change, so each case is measured on its own.
        std::vector<UiNode> before = kept.Nodes();
        CanvasLayout::Work work = kept.WorkDone();
        c.change();
        kept.Build(scene, SCREEN);
        // Three separate questions follow: is the result right, did the case change anything
        // visible, and was the cost as expected. Without the second, a case with no effect would
        // pass the first for nothing.
        ExpectSameAsFresh(kept, scene, SCREEN);
        EXPECT_FALSE(SameNodes(before, kept.Nodes())) << "the case changes nothing the layout shows";
        if (c.nodesRedone == WHOLE) {
            EXPECT_EQ(kept.WorkDone().rebuilds, work.rebuilds + 1);
        } else {
            EXPECT_EQ(kept.WorkDone().rebuilds, work.rebuilds);
            // The counters run on across cases, so the difference is compared. Too many nodes
            // means wasted work; too few would show up as a mismatch with the fresh layout.
            EXPECT_EQ(kept.WorkDone().nodesRefreshed - work.nodesRefreshed, uint64_t(c.nodesRedone));
        }
    }
}

TEST_F(KeptLayoutTest, AFrameWithoutChangesDoesNoWorkAndAResizeLaysOutAfresh) {
    CanvasLayout kept;
    kept.Build(scene, SCREEN);
    // Read after the first Build, which had to lay everything out. The three counters must still
    // stand at these values after two more builds.
    CanvasLayout::Work work = kept.WorkDone();
    kept.Build(scene, SCREEN);
    // The same value again, and what the interface does not read (a placement in the world),
    // are no change.
    row->SetAnchoredPosition(row->AnchoredPosition());
    rowGroup->SetAlpha(rowGroup->GetAlpha());
    side->GetTransform().SetLocalPosition({1, 2, 3});
    kept.Build(scene, SCREEN);
    EXPECT_EQ(kept.WorkDone().rebuilds, work.rebuilds);
    EXPECT_EQ(kept.WorkDone().refreshes, work.refreshes);
    EXPECT_EQ(kept.WorkDone().nodesRefreshed, work.nodesRefreshed);

    // Every screen shape, back and forth, and a notch that comes and goes.
    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(720, 1280), glm::vec2(1280, 720), glm::vec2(1200, 1600),
                             glm::vec2(540, 960), glm::vec2(0, 0), glm::vec2(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // Each step compares twice, once after the screen changes and once after the insets change
        // alone. From the second shape on, this first Build sees both change together, because the
        // insets are put back at the end of each step without a Build. The 0x0 screen checks that
        // a collapsed window is survived and recovered from.
        kept.Build(scene, screen);
        ExpectSameAsFresh(kept, scene, screen);
        Input::State().SetSafeInsets({10, 0, 30, 80});
        kept.Build(scene, screen);
        ExpectSameAsFresh(kept, scene, screen);
        Input::State().SetSafeInsets({0, 0, 0, 120});
    }
}

TEST_F(KeptLayoutTest, TheKeptLayoutHitsGraphicsAddedSwitchedOrRemovedSinceTheLastFrame) {
    CanvasLayout kept;
    kept.Build(scene, SCREEN);
    // Rectangles are in canvas units but Raycast takes screen pixels, hence the conversion. The
    // point stays valid for the whole test, since nothing below moves the leaf.
    const glm::vec2 atLeaf = canvas->CanvasToScreen(kept.NodeOf(leaf->Object())->rect.Center(), SCREEN);
    EXPECT_FALSE(kept.Raycast(atLeaf)) << "nothing to hit yet";

    // The panel's image lies under the leaf's, as parents draw before their children. When the
    // leaf's image drops out the hit must fall through to this one, which tells a skipped graphic
    // apart from a ray that found nothing.
    auto& below = panel->AddComponent<Image>();
    auto& image = leaf->Object().AddComponent<Image>();
    kept.Build(scene, SCREEN);
    EXPECT_EQ(kept.Raycast(atLeaf).component, &image);
    image.raycastTarget = false; // read when hit, not when laid out
    // There is no Build between the switch and this hit, so the answer has to come from the
    // component's present value.
    EXPECT_EQ(kept.Raycast(atLeaf).component, &below);
    image.raycastTarget = true;
    image.SetEnabled(false);
    kept.Build(scene, SCREEN);
    EXPECT_EQ(kept.Raycast(atLeaf).component, &below);
    image.SetEnabled(true); // so a stale entry for it would be hit
    // Destroys the component but not the leaf. The image reference is dead after the flush, and
    // the Build that follows must drop its entry before the next Raycast.
    scene.Destroy(image);
    scene.FlushDestroyed();
    kept.Build(scene, SCREEN);
    EXPECT_EQ(kept.Raycast(atLeaf).component, &below);
    // This also compares the graphics of each node, so a leftover entry is found even at a node
    // the ray does not reach.
    ExpectSameAsFresh(kept, scene, SCREEN);
}

} // namespace
} // namespace engine
