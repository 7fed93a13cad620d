/*
 * Checks that a template used as an instance, inside another template or at the top of a scene, is
 * copied with its references pointing into the copy and then changed by the outer file's
 * placement, added parts and overrides. The tests write the HOOP template and an outer file, load
 * them through Db() and inspect the resulting objects. For scenes, g_events and preparedWith show
 * what each component could already see when its callbacks ran. The table at the end gives sets of
 * files that can't be instanced, with the full list of errors for each.
 */
#include "ContentTestTypes.h"
#include "engine/core/MathX.h"
#include "engine/loop/Engine.h"

using namespace content_test;

namespace {

// A hoop whose root and ring refer to each other, placed away from the origin and turned.
const char* const HOOP = R"json({"template": {"name": "HoopTemplate", "position": [5, 5, 5], "rotation": [0, 90, 0],
    "layer": 4,
    "components": [{"kind": "Hoop", "fields": {"points": 1, "rim": "#Ring", "marker": "#Ring:Marker", "partner": "#Ring:Hoop"}}],
    "children": [{"name": "Ring", "components": [
        {"kind": "Marker", "fields": {"label": "ring", "peer": "#"}},
        {"kind": "Hoop", "fields": {"points": 2}}]}]}})json";

TEST_F(ContentTest, InstanceInsideATemplateIsCopiedWithItsReferencesAllTheWayIntoTheLiveScene) {
    Write("templates/hoop", HOOP);
    // Two kinds of path meet here. An override's "path" starts at the instance, so "#Ring:Hoop" is
    // the ring of this copy. References in field values start at the root of the outer file, hence
    // "#Hoop/Flag", even inside the override. Flag is added by this file, so the override makes
    // the ring point at something the hoop template doesn't have.
    Write("templates/platform", R"json({"template": {"name": "Platform",
        "components": [{"kind": "Hoop", "fields": {"partner": "#Hoop/Ring:Hoop", "rim": "#Hoop/Flag"}}],
        "children": [{"name": "Hoop", "instance": "templates/hoop", "position": [0, 0, 3], "tag": "Finish",
                      "components": [{"kind": "Marker", "fields": {"label": "added", "peer": "#Hoop/Flag"}}],
                      "children": [{"name": "Flag", "components": [{"kind": "Marker", "fields": {"peer": "#Hoop/Ring"}}]}],
                      "overrides": [{"path": "#Ring:Hoop", "fields": {"points": 9, "rim": "#Hoop/Flag"}}]}]}})json");
    auto loaded = Db().LoadTemplate("templates/platform");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    // Building and resolving a template runs no component callbacks, although its tree holds three
    // Markers by now.
    EXPECT_TRUE(g_events.empty());

    Engine engine;
    Scene& live = engine.GetScene();
    // This is the second copy: the platform template already holds a copy of the hoop, and now the
    // whole platform is copied into the live scene. References have to be moved to the new objects
    // both times.
    SceneObject& platform = live.Instantiate(*loaded.value);
    ASSERT_EQ(platform.ChildCount(), 1u);
    SceneObject& hoop = platform.GetChild(0);
    EXPECT_EQ(hoop.Name(), "Hoop");
    // The template's children come first, the added ones after; the same for components.
    ASSERT_EQ(hoop.ChildCount(), 2u);
    SceneObject& ring = hoop.GetChild(0);
    SceneObject& flag = hoop.GetChild(1);
    EXPECT_EQ(ring.Name(), "Ring");
    EXPECT_EQ(flag.Name(), "Flag");
    // The hoop template's root has just a Hoop component; the Marker is the one the outer file
    // adds.
    ASSERT_EQ(hoop.Components().size(), 2u);
    EXPECT_EQ(hoop.GetComponent<Marker>()->label, "added");

    // Given placement and settings replace the template root's; the rest is the template's.
    EXPECT_TRUE(Near(hoop.GetTransform().LocalPosition(), {0, 0, 3}));
    // The outer file gives no rotation, so the template's [0, 90, 0] stays. The position it does
    // give replaces [5, 5, 5] and is not added to it.
    EXPECT_LT(MathX::Angle(hoop.GetTransform().LocalRotation(), MathX::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(hoop.Tag(), "Finish");
    // The 4 comes from the hoop template, as the instance sets a tag but no layer.
    EXPECT_EQ(hoop.Layer(), 4);

    // The instance's own references, the override's and the outer file's all land in this copy.
    auto* rootHoop = hoop.GetComponent<Hoop>();
    auto* ringHoop = ring.GetComponent<Hoop>();
    ASSERT_NE(rootHoop, nullptr);
    ASSERT_NE(ringHoop, nullptr);
    EXPECT_EQ(rootHoop->points, 1);
    // The checks compare addresses and not names, because a reference that still led into the
    // template would find an object called Ring there as well.
    EXPECT_TRUE(rootHoop->rim == &ring);
    EXPECT_TRUE(rootHoop->marker == ring.GetComponent<Marker>());
    EXPECT_TRUE(rootHoop->partner == ringHoop);
    EXPECT_TRUE(ring.GetComponent<Marker>()->peer == &hoop);
    // 9 is the override's value; the template's ring has 2.
    EXPECT_EQ(ringHoop->points, 9);
    EXPECT_TRUE(ringHoop->rim == &flag);
    EXPECT_TRUE(flag.GetComponent<Marker>()->peer == &ring);
    EXPECT_TRUE(hoop.GetComponent<Marker>()->peer == &flag);
    // Set on the outer root and leading into the instance, so it can be resolved only once the
    // instance's ring has been copied in.
    EXPECT_TRUE(platform.GetComponent<Hoop>()->partner == ringHoop);
    EXPECT_TRUE(platform.GetComponent<Hoop>()->rim == &flag);

    // The override belongs to the instance; the hoop template itself is untouched.
    SceneObject* original = Db().FindTemplate("templates/hoop");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->Name(), "HoopTemplate");
    EXPECT_EQ(original->Find("Ring")->GetComponent<Hoop>()->points, 2);
    EXPECT_EQ(original->ChildCount(), 1u);
    EXPECT_TRUE(original->GetComponent<Hoop>()->rim == original->Find("Ring"));
}

TEST_F(ContentTest, InstanceAtTheTopOfASceneWaitsForTheWholeFileLikeAnyRoot) {
    Write("templates/hoop", HOOP);
    // Goal's ring points forward to Later, and Later points back at Goal's ring. Building and
    // finishing one root at a time could not satisfy both, so the references have to wait until
    // the three roots exist.
    Write("scene", R"json({"scene": [
        {"name": "Goal", "instance": "templates/hoop", "position": [1, 0, 0],
         "overrides": [{"path": "#Ring:Marker", "fields": {"peer": "#Later"}}]},
        {"name": "Off", "instance": "templates/hoop", "active": false},
        {"name": "Later", "components": [{"kind": "Marker", "fields": {"label": "later", "peer": "#Goal/Ring"}}]}]})json");
    Engine engine;
    Scene& live = engine.GetScene();
    auto loaded = Db().LoadScene(live);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    ASSERT_EQ(loaded.value.size(), 3u);
    // The ring's creation step already sees the override's forward reference; the switched-off
    // instance runs nothing.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"ring.create->Later", "ring.enable", "later.create->Ring", "later.enable"}));
    EXPECT_EQ(live.ObjectCount(), 5u); // two hoops of two objects, and Later: no holder is left behind
    EXPECT_EQ(live.Roots().size(), 3u);
    SceneObject* off = live.FindRoot("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->ActiveSelf());
    // The instance's position replaces the template's [5, 5, 5]; the two would add up to [6, 5,
    // 5].
    EXPECT_TRUE(Near(live.FindRoot("Goal")->GetTransform().Position(), {1, 0, 0}));
}

// A scene's components are prepared once, with the fields the file gives them (their own, an
// instance's override), before any of them runs; a component added by a preparation is
// prepared too. Copies made in play are prepared as they are made.
TEST_F(ContentTest, SceneComponentsArePreparedOnceWithTheirAuthoredFields) {
    Write("templates/hoop", HOOP);
    Write("scene", R"json({"scene": [
        {"name": "Goal", "instance": "templates/hoop",
         "overrides": [{"path": "#Ring:Marker", "fields": {"label": "overridden"}}]},
        {"name": "Off", "active": false, "components": [{"kind": "Marker", "fields": {"label": "switched off"}}]},
        {"name": "Plain", "components": [{"kind": "Marker", "fields": {"label": "authored"}}]}]})json");
    Engine engine;
    Scene& live = engine.GetScene();
    auto loaded = Db().LoadScene(live);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    using Labels = std::vector<std::string>;
    // A single entry means a single preparation. Had it run before the override was applied, the
    // entry would be the template's label, "ring".
    EXPECT_EQ(live.FindRoot("Goal")->Find("Ring")->GetComponent<Marker>()->preparedWith, Labels{"overridden"});
    // Being switched off holds back the create and enable steps, but not the preparation.
    EXPECT_EQ(live.FindRoot("Off")->GetComponent<Marker>()->preparedWith, Labels{"switched off"});
    EXPECT_EQ(live.FindRoot("Plain")->GetComponent<Marker>()->preparedWith, Labels{"authored"});

    // No hold is left behind: a copy made in play is prepared at once (its record starts as a
    // copy of the original's).
    SceneObject& copy = live.Instantiate(*live.FindRoot("Plain"));
    // The first entry came along with the copied record and the second was added by the copy's own
    // preparation. A copy still held back would show just one.
    EXPECT_EQ(copy.GetComponent<Marker>()->preparedWith, (Labels{"authored", "authored"}));
}

TEST_F(ContentTest, AFailedSceneWithInstancesLeavesNothingInTheLiveScene) {
    Write("templates/hoop", HOOP);
    // Ring exists only through the instance, so the misspelt "#Goal/Rign" has to be looked up in
    // the copied tree. Goal itself has no fault, yet it must not reach the live scene either.
    Write("scene", R"json({"scene": [
        {"name": "Goal", "instance": "templates/hoop"},
        {"name": "Level", "components": [{"kind": "Marker", "fields": {"peer": "#Goal/Rign"}}]}]})json");
    Engine engine;
    auto r = Db().LoadScene(engine.GetScene());
    ASSERT_EQ(r.errors.size(), 1u) << r.ErrorText();
    EXPECT_EQ(r.errors[0].Text(),
              "data/scene.json: /scene/1/components/0/fields/peer: no object 'Goal/Rign' in this file");
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
    EXPECT_EQ(Db().TemplateCount(), 0u);
    EXPECT_TRUE(Db().Templates().Roots().empty());
    // Gives callbacks that were queued by the failed load a frame in which they would show.
    engine.RunFrames(1);
    EXPECT_TRUE(g_events.empty());
}

// Files to write, then every error loading templates/a gives, in order.
struct InstanceErrorCase {
    const char* name;
    // Keyed by reference, without the folder or the .json ending. Each row must supply
    // templates/a, the one that is loaded. These files are written after the shared hoop and
    // channel, so an entry of the same name would replace one of those.
    std::map<std::string, std::string> files;
    // The complete list, so a row also fails when one fault is reported twice under different
    // words.
    std::vector<std::string> errors;
};

void PrintTo(const InstanceErrorCase& c, std::ostream* os) { *os << c.name; }

class InstanceErrors : public ContentTest, public ::testing::WithParamInterface<InstanceErrorCase> {};

TEST_P(InstanceErrors, NameFilePointerAndReasonOnceAndKeepNothing) {
    const InstanceErrorCase& c = GetParam();
    Write("templates/hoop", HOOP);
    Write("channels/win", R"json({"asset": "Channel"})json");
    // Everything is on disk before the load starts, so files may refer to each other in either
    // direction and the map's order makes no difference.
    for (const auto& [ref, text] : c.files) Write(ref, text);
    auto r = Db().LoadTemplate("templates/a");
    std::vector<std::string> texts;
    for (const auto& e : r.errors) texts.push_back(e.Text());
    EXPECT_EQ(texts, c.errors);
    EXPECT_EQ(r.value, nullptr);
    // Holds for good templates too: in OverrideProblems templates/hoop loads without a fault, and
    // still it must be dropped together with templates/a.
    EXPECT_EQ(Db().TemplateCount(), 0u);
    EXPECT_TRUE(Db().Templates().Roots().empty());
}

// Ends with the separator, so a row appends the pointer directly. A stands for the loaded file, B
// for the one it leads to.
const std::string A = "data/templates/a.json: ";
const std::string B = "data/templates/b.json: ";

// A cycle is reported once, in the file that closes it, with the whole chain. In
// CycleThroughAnother a instances b and b instances a, so b's error comes first and a then says
// that b has errors. In OverrideProblems the paths and required keys are checked before fields are
// filled, which is why overrides/4, lacking "fields", stands ahead of the unknown field in
// overrides/3. In MissingTemplate the override and the peer depend on an instance that could not
// be made, so they add no errors.
INSTANTIATE_TEST_SUITE_P(
    Table, InstanceErrors,
    ::testing::Values(
        InstanceErrorCase{"InstancesItself",
                          {{"templates/a", R"json({"template": {"name": "A", "children": [
                                {"name": "Again", "instance": "templates/a"}]}})json"}},
                          {A + "/template/children/0/instance: instancing 'templates/a' here makes a cycle: "
                               "templates/a -> templates/a"}},
        InstanceErrorCase{
            "RootInstancesItself",
            {{"templates/a", R"json({"template": {"name": "A", "instance": "templates/a"}})json"}},
            {A + "/template/instance: instancing 'templates/a' here makes a cycle: templates/a -> templates/a"}},
        InstanceErrorCase{"CycleThroughAnother",
                          {{"templates/a", R"json({"template": {"name": "A", "children": [
                                {"name": "B", "instance": "templates/b"}]}})json"},
                           {"templates/b", R"json({"template": {"name": "B", "instance": "templates/a"}})json"}},
                          {B + "/template/instance: instancing 'templates/a' here makes a cycle: "
                               "templates/a -> templates/b -> templates/a",
                           A + "/template/children/0/instance: template 'templates/b' has errors"}},
        // The reference is read while A is still being built, so A cannot be copied yet.
        InstanceErrorCase{"CycleThroughAReference",
                          {{"templates/a", R"json({"template": {"name": "A", "components": [
                                {"kind": "Hoop", "fields": {"rim": "templates/b"}}]}})json"},
                           {"templates/b", R"json({"template": {"name": "B", "children": [
                                {"name": "A", "instance": "templates/a"}]}})json"}},
                          {B + "/template/children/0/instance: instancing 'templates/a' here makes a cycle: "
                               "templates/a -> templates/b -> templates/a",
                           A + "/template/components/0/fields/rim: template 'templates/b' has errors"}},
        // Neither the override nor the reference into the missing instance is reported again.
        InstanceErrorCase{
            "MissingTemplate",
            {{"templates/a", R"json({"template": {"name": "A",
                                "components": [{"kind": "Marker", "fields": {"peer": "#Hoop/Ring"}}],
                                "children": [{"name": "Hoop", "instance": "templates/nope",
                                              "overrides": [{"path": "#Ring:Hoop", "fields": {"points": 3}}]}]}})json"}},
            {A + "/template/children/0/instance: no template 'templates/nope' (did you mean 'templates/hoop'?)"}},
        InstanceErrorCase{
            "TemplateWithErrors",
            {{"templates/a", R"json({"template": {"name": "A", "children": [
                                {"name": "B", "instance": "templates/b"}]}})json"},
             {"templates/b", R"json({"template": {"name": "B", "components": [{"kind": "Hoopz"}]}})json"}},
            {B + "/template/components/0/kind: unknown component kind 'Hoopz' (did you mean 'Hoop'?)",
             A + "/template/children/0/instance: template 'templates/b' has errors"}},
        InstanceErrorCase{"AnAssetIsNoTemplate",
                          {{"templates/a", R"json({"template": {"name": "A", "instance": "channels/win"}})json"}},
                          {A + "/template/instance: 'channels/win' is an asset, not a template"}},
        InstanceErrorCase{
            "NotAPath",
            {{"templates/a", R"json({"template": {"name": "A", "instance": "#Ring"}})json"}},
            {A + "/template/instance: an instance names a template file (\"templates/hoop\"), not '#Ring'"}},
        InstanceErrorCase{
            "OverrideProblems",
            {{"templates/a", R"json({"template": {"name": "A", "instance": "templates/hoop", "overrides": [
                                {"path": "#Rign:Hoop", "fields": {}},
                                {"path": "#Ring:Channel", "fields": {}},
                                {"path": "#Ring", "fields": {}},
                                {"path": "#:Hoop", "fields": {"pointz": 1}},
                                {"path": "#:Hoop"}]}})json"}},
            {A + "/template/overrides/0/path: no object 'Rign' in this instance",
             A + "/template/overrides/1/path: '#Ring' has no Channel component",
             A + "/template/overrides/2/path: expected \"#Object/Path:Kind\" inside the instance, got '#Ring'",
             A + "/template/overrides/4: an override needs \"fields\"",
             A + "/template/overrides/3/fields/pointz: unknown field 'pointz' in Hoop (did you mean 'points'?); its "
                 "fields are big, points, radius, label, offset, axis, tint, tilt, mood, rim, partner, marker, "
                 "channel, tuning, anything, rings, scores, first, waves, range"}},
        InstanceErrorCase{"OverridesWithoutAnInstance",
                          {{"templates/a", R"json({"template": {"name": "A", "overrides": []}})json"}},
                          {A + "/template/overrides: overrides need an \"instance\" to apply to"}}),
    [](const ::testing::TestParamInfo<InstanceErrorCase>& info) { return std::string(info.param.name); });

} // namespace
