// Canvas layout: the scale rule, rectangles resolved down the hierarchy in canvas units, the
// screen-point maths, and what nested canvas groups make of the objects below them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"

namespace engine {
namespace {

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
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({0, 960}, 0.0f, {540, 960}), 1.0f);
}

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
        float expand = Canvas::ScaleFor({540, 960}, 0.5f, c.screen, Canvas::EXPAND);
        EXPECT_NEAR(expand, c.expand, 1e-3f);
        EXPECT_NEAR(Canvas::ScaleFor({540, 960}, 0.5f, c.screen, Canvas::SHRINK), c.shrink, 1e-3f);
        // The reference rectangle always fits inside the screen, touching two of its sides.
        EXPECT_LE(540 * expand, c.screen.x + 0.01f);
        EXPECT_LE(960 * expand, c.screen.y + 0.01f);
        EXPECT_TRUE(std::abs(540 * expand - c.screen.x) < 0.01f || std::abs(960 * expand - c.screen.y) < 0.01f);
    }
}

class CanvasLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = scene.CreateObject("Canvas");
        canvas = &o.AddComponent<Canvas>();
        canvas->referenceResolution = {270, 480}; // the 540x960 screen is twice that
        panel = &scene.CreateObject("Panel", &o);
        auto& rt = panel->AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {-20, -40}; // 10 in from each side, 20 from top and bottom
    }
    RectTransform& AddRect(const char* name, SceneObject* parent) {
        return scene.CreateObject(name, parent).AddComponent<RectTransform>();
    }

    const glm::vec2 SCREEN{540, 960};
    Scene scene;
    Canvas* canvas = nullptr;
    SceneObject* panel = nullptr;
};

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
    std::vector<RectTransform*> rects;
    for (const auto& c : cases) {
        auto& rt = AddRect(c.name, panel);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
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

TEST_F(CanvasLayoutTest, ObjectsWithoutARectTakeTheirParentsAndDrawInHierarchyOrder) {
    auto& holder = scene.CreateObject("Holder", panel); // no RectTransform
    auto& inner = AddRect("Inner", &holder);
    inner.anchorMin = {0, 0};
    inner.anchorMax = {0, 0};
    inner.pivot = {0, 0};
    inner.sizeDelta = {10, 10};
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
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Panel", "Holder", "Inner"}));

    // Objects off every canvas have no rectangle.
    auto& loose = scene.CreateObject("Loose");
    EXPECT_FALSE(CanvasLayout::RectOf(loose, SCREEN));
    EXPECT_THROW(CanvasLayout::PivotToScreen(loose.AddComponent<RectTransform>(), SCREEN), Failure);
}

TEST_F(CanvasLayoutTest, ScreenPointsMapToAnchoredPositionsAndBack) {
    auto& coin = AddRect("Coin", panel);
    coin.anchorMin = coin.anchorMax = {1, 1};
    coin.pivot = {0.5f, 0.5f};
    coin.sizeDelta = {20, 20};
    // Screen (100, 200) px is canvas (50, 100); the anchor is the panel's top-right (260, 460).
    glm::vec2 pos = CanvasLayout::ScreenToAnchoredPosition(coin, {100, 200}, SCREEN);
    EXPECT_EQ(pos, glm::vec2(50 - 260, 100 - 460));
    coin.anchoredPosition = pos;
    EXPECT_EQ(CanvasLayout::PivotToScreen(coin, SCREEN), glm::vec2(100, 200));
    EXPECT_EQ(canvas->ScreenToCanvas({100, 200}, SCREEN), glm::vec2(50, 100));
    EXPECT_EQ(canvas->CanvasToScreen({50, 100}, SCREEN), glm::vec2(100, 200));
    // On a wider screen matched by width the same point lands elsewhere in canvas units.
    glm::vec2 wide(1080, 960);
    coin.anchoredPosition = CanvasLayout::ScreenToAnchoredPosition(coin, {300, 300}, wide);
    EXPECT_NEAR(CanvasLayout::PivotToScreen(coin, wide).x, 300.0f, 1e-3f);
    EXPECT_NEAR(CanvasLayout::PivotToScreen(coin, wide).y, 300.0f, 1e-3f);
}

TEST_F(CanvasLayoutTest, GroupsMultiplyAlphaDownUnlessTheyIgnoreTheirParents) {
    auto& outer = panel->AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    outer.interactable = false;
    auto& mid = scene.CreateObject("Mid", panel);
    mid.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& leaf = scene.CreateObject("Leaf", &mid);
    auto& island = scene.CreateObject("Island", &mid);
    auto& own = island.AddComponent<CanvasGroup>();
    own.alpha = 0.8f;
    own.ignoreParentGroups = true;
    auto& muted = scene.CreateObject("Muted", panel);
    auto& off = muted.AddComponent<CanvasGroup>();
    off.alpha = 0.0f;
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

TEST_F(CanvasLayoutTest, SafeAreaObjectsKeepClearOfTheCoveredEdgesAndOthersDoNot) {
    auto& corner = AddRect("Corner", &canvas->Object());
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    corner.sizeDelta = {40, 20};
    corner.Object().AddComponent<SafeArea>();
    auto& backdrop = AddRect("Backdrop", &canvas->Object());
    backdrop.anchorMin = {0, 0};
    backdrop.anchorMax = {1, 1};
    backdrop.sizeDelta = {0, 0};
    // A notch of 60 pixels at the top and rounded corners of 20 on the right: 30 and 10 canvas units.
    Input::State().SetSafeInsets({0, 0, 20, 60});
    CanvasLayout layout;
    layout.Build(scene, SCREEN);
    Input::State().SetSafeInsets(glm::vec4(0.0f));
    EXPECT_EQ(layout.NodeOf(corner.Object())->rect.max, glm::vec2(260, 450));
    EXPECT_EQ(layout.NodeOf(corner.Object())->rect.min, glm::vec2(220, 430));
    EXPECT_EQ(layout.NodeOf(backdrop.Object())->rect.max, glm::vec2(270, 480)) << "backdrops still cover the screen";
    // Without a report the corner sits in the very corner.
    layout.Build(scene, SCREEN);
    EXPECT_EQ(layout.NodeOf(corner.Object())->rect.max, glm::vec2(270, 480));
    EXPECT_EQ(CanvasLayout::RectOf(corner.Object(), SCREEN)->max, glm::vec2(270, 480));
}

} // namespace
} // namespace engine
