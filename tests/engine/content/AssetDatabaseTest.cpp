/*
 * Checks how JSON content files become templates, assets and scenes, and how a template is copied
 * into a running scene. The tests write their files first and then ask the database, since what is
 * loaded is served from its cache afterwards. Results are compared as objects, as error records,
 * or through g_events, the shared list to which the test components add their lifecycle steps.
 * Templates stay in a scene of the database's own and run nothing, while scene content goes into
 * the engine's scene, where creation steps run during loading and start steps in the first frame.
 * The closing test uses a type registry by itself.
 */
#include "ContentTestTypes.h"
#include "engine/core/MathX.h"
#include "engine/loop/Engine.h"

using namespace content_test;

namespace {

class AssetDatabaseTest : public ContentTest {
protected:
    // The files form a web: the hoop template names the tuning, both channels and the ball
    // template, and the tuning names channels and ball in turn. Loading one of them therefore
    // pulls in the others.
    void WriteHoopContent() {
        // Half of a cycle, since tuning/main names this channel in onWin and in its list. The
        // loader must cope with a reference to something still being loaded.
        Write("channels/win", R"json({"asset": "Channel", "fields": {"priority": 4, "owner": "tuning/main"}})json");
        // No "fields" at all is valid and leaves the defaults in place.
        Write("channels/lose", R"json({"asset": "Channel"})json");
        // prefab and prefabMarker hold the same text; the type of the C++ field decides whether it
        // becomes the root object or a component on it.
        Write("tuning/main", R"json({"asset": "Tuning", "fields": {
            "speed": 2.5, "onWin": "channels/win", "channels": ["channels/win", null, "channels/lose"],
            "prefab": "templates/ball", "prefabMarker": "templates/ball"}})json");
        // Marker comes second on purpose of the lookup: a marker reference has to search by type,
        // not take the first component.
        Write("templates/ball", R"json({"template": {"name": "Ball", "components": [
            {"kind": "Hoop"}, {"kind": "Marker", "fields": {"label": "ball"}}]}})json");
        // References starting with "#" stay inside the template: "#" alone is the root,
        // "#Rim/Inner" a path of child names, and ":Marker" picks a component. Those without "#"
        // name other content files. Layers appear both as a name and as a number.
        Write("templates/hoop", R"json({"template": {
            "name": "Hoop", "tag": "Finish", "layer": "Hoops", "position": [1, 2, 3], "rotation": [0, 90, 0],
            "scale": [2, 2, 2],
            "components": [{"kind": "Hoop", "fields": {
                "big": true, "points": 3, "radius": 0.5, "label": "gold", "offset": [1, 2], "axis": [0, 1, 0],
                "tint": "#ff8000", "tilt": [90, 0, 0], "mood": 2,
                "rim": "#Rim", "partner": "#Rim/Inner", "marker": "#Rim:Marker",
                "channel": "channels/win", "tuning": "tuning/main", "anything": "channels/lose",
                "rings": ["#", "#Rim", null], "scores": [1, 2, 3],
                "first": {"count": 2, "delay": 0.25, "spawnAt": "#Rim/Inner"},
                "waves": [{"count": 1}, {"count": 4, "spawnAt": "#Rim"}],
                "range": [1, 5]}}],
            "children": [{"name": "Rim", "active": false, "layer": 5,
                          "components": [{"kind": "Marker", "enabled": false}],
                          "children": [{"name": "Inner", "position": [0, 1, 0],
                                        "components": [{"kind": "Hoop", "fields": {"points": 7, "anything": "templates/ball"}}]}]}]}})json");
    }
};

TEST_F(AssetDatabaseTest, TemplateLoadsWithEveryFieldKindAndInstantiatesWithReferencesIntoTheCopy) {
    WriteHoopContent();
    auto loaded = Db().LoadTemplate("templates/hoop");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    SceneObject& tpl = *loaded.value;
    // The template lives in the database's scene, apart from the engine's scene that receives the
    // copy below.
    EXPECT_EQ(&tpl.GetScene(), &Db().Templates());
    EXPECT_TRUE(g_events.empty()); // templates never run their components

    Engine engine;
    SceneObject& copy = engine.GetScene().Instantiate(tpl);
    SceneObject& rim = copy.GetChild(0);
    SceneObject& inner = rim.GetChild(0);
    auto* hoop = copy.GetComponent<Hoop>();
    ASSERT_NE(hoop, nullptr);
    EXPECT_TRUE(hoop->big);
    EXPECT_EQ(hoop->points, 3);
    EXPECT_FLOAT_EQ(hoop->radius, 0.5f);
    EXPECT_EQ(hoop->label, "gold");
    EXPECT_EQ(hoop->offset, glm::vec2(1, 2));
    EXPECT_EQ(hoop->axis, glm::vec3(0, 1, 0));
    // Hex pairs are divided by 255: ff gives 1, 80 gives 128 / 255 or about 0.502, and a missing
    // alpha means 1.
    EXPECT_EQ(hoop->tint, glm::vec4(1, 128 / 255.0f, 0, 1));
    // Rotations are written as Euler angles in degrees. Measuring the angle between the two allows
    // for rounding, which comparing components exactly would not.
    EXPECT_LT(MathX::Angle(hoop->tilt, MathX::Euler(90, 0, 0)), 0.01f);
    EXPECT_EQ(hoop->mood, Mood::Angry);
    EXPECT_EQ(hoop->scores, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(hoop->range.low, 1);
    EXPECT_FLOAT_EQ(hoop->range.high, 5);
    EXPECT_EQ(hoop->first.count, 2);
    EXPECT_FLOAT_EQ(hoop->first.delay, 0.25f);
    ASSERT_EQ(hoop->waves.size(), 2u);
    EXPECT_EQ(hoop->waves[1].count, 4);
    // The first wave sets just its count, so its reference stays null.
    EXPECT_TRUE(hoop->waves[0].spawnAt == nullptr);

    // Internal references point into the copy, never back into the template.
    EXPECT_TRUE(hoop->rim == &rim);
    // The text "#Rim/Inner" names an object, but this field wants a Hoop and gets the one on that
    // object.
    EXPECT_TRUE(hoop->partner == inner.GetComponent<Hoop>());
    EXPECT_TRUE(hoop->marker == rim.GetComponent<Marker>());
    EXPECT_TRUE(hoop->first.spawnAt == &inner);
    EXPECT_TRUE(hoop->waves[1].spawnAt == &rim);
    ASSERT_EQ(hoop->rings.size(), 3u);
    // "#" has to become the copy's root; the template's own root here would mean the reference was
    // not remapped.
    EXPECT_TRUE(hoop->rings[0] == &copy);
    EXPECT_TRUE(hoop->rings[1] == &rim);
    EXPECT_TRUE(hoop->rings[2] == nullptr);
    EXPECT_EQ(inner.GetComponent<Hoop>()->points, 7);

    // Assets are shared, not copied.
    EXPECT_EQ(hoop->channel.Get(), Db().FindAsset("channels/win"));
    // The same pointer as in the database, so a change to the asset is seen by every copy that
    // refers to it.
    EXPECT_EQ(hoop->tuning.Get(), Db().FindAsset("tuning/main"));
    EXPECT_EQ(hoop->anything.Get(), Db().FindAsset("channels/lose"));
    EXPECT_EQ(inner.GetComponent<Hoop>()->anything.Get(), Db().FindTemplate("templates/ball"));

    // Object settings and local placement.
    EXPECT_EQ(copy.Tag(), "Finish");
    // The layer table gives "Hoops" the number 17.
    EXPECT_EQ(copy.Layer(), 17);
    EXPECT_EQ(rim.Layer(), 5);
    EXPECT_FALSE(rim.ActiveSelf());
    EXPECT_FALSE(rim.GetComponent<Marker>()->Enabled());
    EXPECT_TRUE(Near(copy.GetTransform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(copy.GetTransform().LocalScale(), {2, 2, 2}));
    EXPECT_LT(MathX::Angle(copy.GetTransform().LocalRotation(), MathX::Euler(0, 90, 0)), 0.01f);
    // Local +y of 1 under a scale of 2 sits 2 above the root.
    EXPECT_TRUE(Near(inner.GetTransform().Position(), {1, 4, 3}));
}

TEST_F(AssetDatabaseTest, AssetsReferToEachOtherToTemplatesAndKnowTheirPaths) {
    WriteHoopContent();
    // One request is enough: the channels and the ball are looked up below with FindAsset and
    // FindTemplate, without being loaded by name.
    auto tuning = Db().LoadAsset<Tuning>("tuning/main");
    ASSERT_TRUE(tuning.Ok()) << tuning.ErrorText();
    auto* win = dynamic_cast<Channel*>(Db().FindAsset("channels/win"));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Path(), "channels/win");
    EXPECT_EQ(tuning.value->Path(), "tuning/main");
    EXPECT_EQ(win->priority, 4);
    // A cycle: the channel names the tuning that names it.
    EXPECT_TRUE(win->owner == tuning.value);
    EXPECT_TRUE(tuning.value->onWin == win);
    ASSERT_EQ(tuning.value->channels.size(), 3u);
    EXPECT_TRUE(tuning.value->channels[0] == win);
    EXPECT_TRUE(tuning.value->channels[1] == nullptr);
    EXPECT_EQ(tuning.value->channels[2].Get(), Db().FindAsset("channels/lose"));
    // A scene-object reference gives the template root; a component reference its first fitting component.
    SceneObject* ball = Db().FindTemplate("templates/ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(tuning.value->prefab == ball);
    EXPECT_TRUE(tuning.value->prefabMarker == ball->GetComponent<Marker>());

    // Served from the cache afterwards.
    size_t assets = Db().AssetCount();
    // The same pointer and an unchanged count show that no second object was made.
    EXPECT_EQ(Db().LoadAsset("channels/win").value, win);
    EXPECT_EQ(Db().AssetCount(), assets);
}

TEST_F(AssetDatabaseTest, AskingForTheWrongKindFailsAndKeepsNothing) {
    WriteHoopContent();
    // The type is part of the request, so a file that is sound in itself still fails here, with a
    // null value and one error.
    auto asChannel = Db().LoadAsset<Channel>("tuning/main");
    EXPECT_EQ(asChannel.value, nullptr);
    ASSERT_EQ(asChannel.errors.size(), 1u);
    EXPECT_EQ(asChannel.errors[0].Text(), "data/tuning/main.json: 'tuning/main' is a Tuning, not a Channel");
    // The tuning names two channels and a template, so both counts at zero show that a failed
    // request leaves nothing behind, not even what it refers to.
    EXPECT_EQ(Db().AssetCount(), 0u);
    EXPECT_EQ(Db().TemplateCount(), 0u);

    auto templ = Db().LoadTemplate("channels/win");
    ASSERT_EQ(templ.errors.size(), 1u);
    // The reason alone; Text() puts the file before it, as in the check above.
    EXPECT_EQ(templ.errors[0].reason, "'channels/win' is an asset, not a template");
    auto asset = Db().LoadAsset("templates/ball");
    ASSERT_EQ(asset.errors.size(), 1u);
    EXPECT_EQ(asset.errors[0].reason, "'templates/ball' is a template, not an asset");
}

TEST_F(AssetDatabaseTest, SceneBuildsEverythingFirstThenRunsCreationStepsInHierarchyOrderBeforeAnyFirstFrame) {
    // World names Goal, which comes later in the file, and Goal names World, which comes earlier.
    // The label and the peer's name go into the create event, so an unresolved peer would show in
    // the list. Hidden and Off are inactive and must not appear in it.
    Write("scene", R"json({"scene": [
        {"name": "World", "components": [{"kind": "Marker", "fields": {"label": "world", "peer": "#Level/Goal"}}],
         "children": [{"name": "Ground", "layer": "Ground",
                       "components": [{"kind": "Marker", "fields": {"label": "ground"}}]}]},
        {"name": "Level", "components": [{"kind": "Marker", "fields": {"label": "level"}}],
         "children": [{"name": "Goal", "components": [{"kind": "Marker", "fields": {"label": "goal", "peer": "#World"}}]},
                      {"name": "Hidden", "active": false,
                       "components": [{"kind": "Marker", "fields": {"label": "hidden"}}]}]},
        {"name": "Off", "active": false, "components": [{"kind": "Marker", "fields": {"label": "off"}}]}]})json");
    Engine engine;
    auto loaded = Db().LoadScene(engine.GetScene());
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    // Three roots. Their events run parent before child, and each object is created and enabled
    // before the next one is touched.
    ASSERT_EQ(loaded.value.size(), 3u);
    // Forward and backward references across roots are resolved before any creation step; no
    // first-frame step has run yet.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"world.create->Goal", "world.enable", "ground.create", "ground.enable",
                                        "level.create", "level.enable", "goal.create->World", "goal.enable"}));
    // Cleared so that the next comparison sees what the first frame adds and nothing from loading.
    g_events.clear();
    engine.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"world.start", "ground.start", "level.start", "goal.start"}));

    SceneObject* off = engine.GetScene().FindRoot("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(engine.GetScene().FindRoot("World")->Find("Ground")->Layer(), 13);
    g_events.clear();
    // Creation waits for the first activation, and the start step would need a further frame, so
    // create and enable are the two events expected.
    off->SetActive(true); // authored inactive, still complete and ready to run
    EXPECT_EQ(g_events, (std::vector<std::string>{"off.create", "off.enable"}));
}

TEST_F(AssetDatabaseTest, LayersByNumberOrByNameThroughTheAppsTable) {
    struct Case {
        // Raw JSON text pasted into the file, which is why names carry their own quotes and 1.5 or
        // true can be tried as well.
        std::string layer;
        int expected; // -1: an error
        std::string reason;
    } cases[] = {
        {"17", 17, ""},
        {"0", 0, ""},
        {"31", 31, ""},
        {"\"Hoops\"", 17, ""},
        {"32", -1, "layer 32 is outside 0..31"},
        {"-1", -1, "layer -1 is outside 0..31"},
        {"\"Hoopz\"", -1, "unknown layer 'Hoopz'"},
        {"1.5", -1, "expected an integer, got 1.5"},
        {"true", -1, "expected a layer number or name, got true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        // Each case rewrites the same path, so the database is dropped first; a cached template
        // would hide the new layer.
        db.reset();
        Write("templates/t", R"json({"template": {"name": "T", "layer": )json" + c.layer + "}}");
        auto r = Db().LoadTemplate("templates/t");
        if (c.expected >= 0) {
            ASSERT_TRUE(r.Ok()) << r.ErrorText();
            EXPECT_EQ(r.value->Layer(), c.expected);
        } else {
            ASSERT_EQ(r.errors.size(), 1u) << r.ErrorText();
            // A JSON pointer to the faulty value within the file, kept apart from the reason.
            EXPECT_EQ(r.errors[0].pointer, "/template/layer");
            EXPECT_EQ(r.errors[0].reason, c.reason);
        }
    }
    // Without a table, names cannot be resolved; numbers still work.
    AssetDatabase bare(root, registry);
    // This database has its own cache, so it reads the new text rather than a template from the
    // loop.
    Write("templates/t", R"json({"template": {"name": "T", "layer": "Hoops"}})json");
    auto r = bare.LoadTemplate("templates/t");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].reason, "unknown layer 'Hoops' (no layer names were given)");
}

TEST_F(AssetDatabaseTest, SymbolicLinksThatStayInsideTheDataFolderAreFine) {
    Write("channels/win", R"json({"asset": "Channel", "fields": {"priority": 9}})json");
    // Both the link and its target lie under the data root, so following it does not lead outside.
    std::filesystem::create_directory_symlink(root / "channels", root / "alias");
    // The file is asked for by the alias path, not by the real one.
    auto r = Db().LoadAsset<Channel>("alias/win");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.value->priority, 9);
}

TEST(TypeRegistry, KnowsKindsByNameAndRefusesOneNameForTwoClasses) {
    TypeRegistry registry;
    registry.Register<Hoop>();
    registry.Register<Channel>();
    // The lists below still hold a single "Hoop", so registering it again added no entry.
    registry.Register<Hoop>(); // again, same class: harmless
    EXPECT_EQ(registry.ComponentKinds(), std::vector<std::string>{"Hoop"});
    EXPECT_EQ(registry.AssetKinds(), std::vector<std::string>{"Channel"});
    EXPECT_NE(dynamic_cast<Hoop*>(registry.CreateComponent("Hoop").get()), nullptr);
    EXPECT_NE(dynamic_cast<Channel*>(registry.CreateAsset("Channel").get()), nullptr);
    // Components and assets are looked up separately: "Channel" is a known asset, yet asking for
    // it as a component gives null.
    EXPECT_EQ(registry.CreateComponent("Channel"), nullptr);
    EXPECT_EQ(registry.CategoryOf(typeid(Hoop)), TypeRegistry::Category::Component);
    EXPECT_EQ(registry.CategoryOf(typeid(Channel)), TypeRegistry::Category::Asset);
    // Marker was not registered here, so its category is None rather than an error.
    EXPECT_EQ(registry.CategoryOf(typeid(Marker)), TypeRegistry::Category::None);
    // The name already belongs to the class Hoop, and content files choose classes by name, so a
    // second class under it is refused with an exception.
    EXPECT_THROW(registry.RegisterComponent("Hoop", typeid(Marker), [] { return std::make_unique<Marker>(); }),
                 Failure);
    // The process-wide one is a single instance.
    EXPECT_EQ(&TypeRegistry::Default(), &TypeRegistry::Default());
}

} // namespace
