/*
 * Feeds broken JSON files to the content loader and checks which file, pointer and reason it
 * reports, and that a failed load leaves nothing behind. Each table row becomes templates/t, is
 * loaded through the fixture's database, and has its first error compared with the row. The plain
 * tests after the table write several files at once to fix the order of errors, the effect on a
 * live scene, the check of a whole folder and the limit on nested instances. Component callbacks
 * log to the shared g_events, so an empty log shows that no Marker ran.
 */
#include "ContentTestTypes.h"
#include "engine/content/ContentValidator.h"
#include "engine/loop/Engine.h"

using namespace content_test;

namespace {

// One bad template field (or file) at a time; everything else in the data folder is good.
struct ErrorCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string templateText; // data/templates/t.json
    // Compared as a whole, so it is written the way the loader prints it, starting with the folder
    // as given. It need not be the template: ReferencedAssetIsBroken expects
    // data/channels/typo.json, the file that holds the fault.
    std::string file;
    // JSON pointer to the faulty value or key. Empty when the fault has no place inside the
    // document, as with text that does not parse or an array at the top.
    std::string pointer;
    // Looked up with find, so a part of the message is enough and a row can leave out a suggestion
    // or a list of field names that follows it.
    std::string reason;
};

// gtest finds this overload through the argument's namespace when it prints a parameter. Without
// it a failing row would be shown as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Splices raw JSON into a template that is otherwise valid. The first text goes between the braces
// of the Hoop's fields; the second goes right after the name, so when it isn't empty it must end
// in a comma, as in "colour": 1, . Marker comes first so that the Hoop has index 1, and the child
// Rim carries a lone Marker, which lets rows ask for a component that Rim lacks.
std::string HoopTemplate(const std::string& fields, const std::string& extraObjectKeys = "") {
    return R"json({"template": {"name": "Hoop", )json" + extraObjectKeys +
           R"json("components": [{"kind": "Marker"}, {"kind": "Hoop", "fields": {)json" + fields +
           R"json(}}], "children": [{"name": "Rim", "components": [{"kind": "Marker"}]}]}})json";
}

const std::string T = "data/templates/t.json";
// The 1 is the Hoop's place in HoopTemplate and has to change with it. F + "axis/1" then means the
// second number of that Hoop's axis.
const std::string F = "/template/components/1/fields/";

// Joins the shared fixture with the table parameter and lays down the files that the rows'
// references lead to.
class ContentErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    void SetUp() override {
        // Has to run first: it sets dir and root, which the writes below build their paths from.
        ContentTest::SetUp();
        Write("channels/win", R"json({"asset": "Channel"})json");
        // Misspelt on purpose. A template that refers to it is right in itself, so the first error
        // must name this file.
        Write("channels/typo", R"json({"asset": "Chanel"})json");
        Write("tuning/main", R"json({"asset": "Tuning", "fields": {"onWin": "channels/win"}})json");
        // A perfectly valid asset outside the data folder, reachable only through a link.
        WriteFile(dir / "outside" / "secret.json", R"json({"asset": "Channel"})json");
        // The reference linked/secret has neither ".." nor a leading slash, so its text gives
        // nothing away. Just following the link shows that the file lies outside root.
        std::filesystem::create_directory_symlink(dir / "outside", root / "linked");
    }
};

TEST_P(ContentErrors, NamesFilePointerAndReasonAndKeepsNothing) {
    const ErrorCase& c = GetParam();
    Write("templates/t", c.templateText);
    auto r = Db().LoadTemplate("templates/t");
    EXPECT_EQ(r.value, nullptr);
    // Must stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(r.errors.empty());
    // One fault can give several errors. When a referenced asset is broken, its own error comes
    // first and the template's "has errors" line follows, so the first one is the cause.
    const ContentError& e = r.errors.front();
    EXPECT_EQ(e.file, c.file) << r.ErrorText();
    EXPECT_EQ(e.pointer, c.pointer) << r.ErrorText();
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << r.ErrorText();
    // Nothing of the failed load is kept: no template tree, no asset it pulled in.
    EXPECT_EQ(Db().TemplateCount(), 0u);
    // Checked besides the count, because a half-built tree could be left among the roots without
    // being counted as a template.
    EXPECT_TRUE(Db().Templates().Roots().empty());
    // Matters most where the load did read a good asset: in AssetOfWrongKind channels/win is valid
    // and its kind is known by the time the field refuses it, yet it must not stay.
    EXPECT_EQ(Db().AssetCount(), 0u);
    EXPECT_TRUE(g_events.empty());
}

// Rows run from the raw text through object keys and field values to references and paths. The
// numbers are picked to hit one check each: 3000000000 is above the largest 32-bit int,
// 2147483647, and 1e300 is above the largest float, about 3.4e38. 1e38 still fits a float, so just
// the world's bound of 10000 can refuse it. In "#12345g" the last character is no hexadecimal
// digit. The function at the end turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        ErrorCase{"BadJson", R"json({"template": {"name": "Hoop",}})json", T, "", "bad JSON: parse error at line 1"},
        ErrorCase{"NotAnObject", "[1, 2]", T, "", "expected a JSON object at the top, got an array"},
        ErrorCase{"EmptyFile", "", T, "", "the file is empty"},
        ErrorCase{"OnlyBlanks", " \n\t\n", T, "", "the file is empty"},
        ErrorCase{"UnknownComponentKind", R"json({"template": {"name": "A", "components": [{"kind": "Hoopz"}]}})json",
                  T, "/template/components/0/kind", "unknown component kind 'Hoopz'"},
        ErrorCase{"UnknownField", HoopTemplate(R"json("pointz": 3)json"), T, F + "pointz",
                  "unknown field 'pointz' in Hoop"},
        ErrorCase{"UnknownObjectKey", HoopTemplate("", R"json("colour": 1, )json"), T, "/template/colour",
                  "unknown key 'colour'"},
        ErrorCase{"MissingName", R"json({"template": {"tag": "x"}})json", T, "/template", "an object needs a \"name\""},
        // Far out of the world: a float holds it, but physics and the camera lose all precision.
        ErrorCase{"PlacedBeyondTheWorld", HoopTemplate("", R"json("position": [0, 1e38, 0], )json"), T,
                  "/template/position/1", "1e+38 is beyond the world's bound of 10000 either way"},
        ErrorCase{"ScaledBeyondTheWorld", HoopTemplate("", R"json("scale": [-20000, 1, 1], )json"), T,
                  "/template/scale/0", "-20000 is beyond the world's bound of 10000 either way"},
        ErrorCase{"WrongValueKind", HoopTemplate(R"json("points": "three")json"), T, F + "points",
                  "expected an integer, got \"three\""},
        ErrorCase{"BoolIsNotANumber", HoopTemplate(R"json("big": 1)json"), T, F + "big",
                  "expected true or false, got 1"},
        ErrorCase{"NotAnInteger", HoopTemplate(R"json("points": 2.5)json"), T, F + "points",
                  "expected an integer, got 2.5"},
        ErrorCase{"IntOutOfRange", HoopTemplate(R"json("points": 3000000000)json"), T, F + "points",
                  "3000000000 is out of range for an integer"},
        ErrorCase{"FloatOutOfRange", HoopTemplate(R"json("radius": 1e300)json"), T, F + "radius",
                  "out of range for a float"},
        ErrorCase{"VectorSize", HoopTemplate(R"json("axis": [1, 2])json"), T, F + "axis",
                  "expected an array of 3 numbers"},
        ErrorCase{"VectorElement", HoopTemplate(R"json("axis": [1, "y", 3])json"), T, F + "axis/1",
                  "expected a number, got \"y\""},
        ErrorCase{"BadColour", HoopTemplate(R"json("tint": "#12345g")json"), T, F + "tint", "expected a colour"},
        ErrorCase{"ListElement", HoopTemplate(R"json("scores": [1, true])json"), T, F + "scores/1",
                  "expected an integer, got true"},
        ErrorCase{"NestedStructField", HoopTemplate(R"json("first": {"cuont": 1})json"), T, F + "first/cuont",
                  "unknown field 'cuont'"},
        ErrorCase{"CustomFieldRefuses", HoopTemplate(R"json("range": [5, 1])json"), T, F + "range",
                  "low is above high"},
        ErrorCase{"MissingAsset", HoopTemplate(R"json("channel": "channels/wn")json"), T, F + "channel",
                  "no asset 'channels/wn'"},
        ErrorCase{"MissingAssetOrTemplate", HoopTemplate(R"json("anything": "levels/one")json"), T, F + "anything",
                  "no asset or template 'levels/one'"},
        ErrorCase{"AssetOfWrongKind", HoopTemplate(R"json("tuning": "channels/win")json"), T, F + "tuning",
                  "asset 'channels/win' is a Channel, which does not fit a reference to Tuning"},
        ErrorCase{"TemplateWhereAnAssetBelongs", HoopTemplate(R"json("channel": "templates/t")json"), T, F + "channel",
                  "'templates/t' is a template, not an asset"},
        ErrorCase{"ObjectWhereAnAssetBelongs", HoopTemplate(R"json("channel": "#Rim")json"), T, F + "channel",
                  "'#Rim' names an object in this file, but the field refers to a Channel asset"},
        ErrorCase{"NoFittingComponent", HoopTemplate(R"json("partner": "#Rim")json"), T, F + "partner",
                  "'#Rim' has no component that fits a reference to Hoop"},
        ErrorCase{"NamedComponentMissing", HoopTemplate(R"json("rim": "#Rim:Hoop")json"), T, F + "rim",
                  "'#Rim' has no Hoop component"},
        ErrorCase{"NamedComponentDoesNotFit", HoopTemplate(R"json("partner": "#Rim:Marker")json"), T, F + "partner",
                  "Marker does not fit a reference to Hoop"},
        ErrorCase{"MissingChild", HoopTemplate(R"json("rim": "#Rim/Net")json"), T, F + "rim",
                  "no object 'Rim/Net' in this file"},
        ErrorCase{"DotDotEscape", HoopTemplate(R"json("channel": "../outside/secret")json"), T, F + "channel",
                  "'../outside/secret' leaves the data folder"},
        ErrorCase{"AbsolutePath", HoopTemplate(R"json("channel": "/etc/passwd")json"), T, F + "channel",
                  "'/etc/passwd' is an absolute path"},
        ErrorCase{"Backslash", HoopTemplate(R"json("channel": "channels\\win")json"), T, F + "channel", "backslash"},
        ErrorCase{"SymlinkEscape", HoopTemplate(R"json("channel": "linked/secret")json"), T, F + "channel",
                  "'linked/secret' leads outside the data folder"},
        ErrorCase{"ReferencedAssetIsBroken", HoopTemplate(R"json("channel": "channels/typo")json"),
                  "data/channels/typo.json", "/asset", "unknown asset kind 'Chanel'"},
        ErrorCase{"NotAReference", HoopTemplate(R"json("rim": 5)json"), T, F + "rim", "expected a reference"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ContentTest, ErrorTextHasTheShapeFilePointerReason) {
    // Three Markers push the Hoop to index 3, so the pointer expected below proves that components
    // are counted by their place in the array and not per kind.
    Write("templates/player", R"json({"template": {"name": "Player", "components": [
        {"kind": "Marker"}, {"kind": "Marker"}, {"kind": "Marker"},
        {"kind": "Hoop", "fields": {"channel": "channels/wn"}}]}})json");
    auto r = Db().LoadTemplate("templates/player");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].Text(),
              "data/templates/player.json: /template/components/3/fields/channel: no asset 'channels/wn'");
    // The file itself is absent, so there is no pointer to give: the text goes straight from the
    // file to the reason with a single separator.
    auto missing = Db().LoadTemplate("templates/nobody");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].Text(), "data/templates/nobody.json: no template 'templates/nobody'");
}

TEST_F(ContentTest, EveryProblemOfOneLoadIsReportedAtOnceInFileOrder) {
    // The unknown field is written second but expected first, which shows that a value's unknown
    // names are reported ahead of its bad values.
    Write("channels/bad", R"json({"asset": "Channel", "fields": {"priority": "high", "colour": 1}})json");
    // The faults are spread over object keys, component kinds, fields, references and a child, so
    // that stopping early at any stage would shorten the list below.
    Write("templates/t", R"json({"template": {"name": "Hoop", "layer": 99, "components": [
        {"kind": "Hoop", "fields": {"points": 1.5, "pointz": 1, "channel": "channels/bad", "tuning": "tuning/none"}},
        {"kind": "Nope"}],
        "children": [{"name": "Rim", "components": [{"kind": "Marker", "fields": {"peer": "#Missing"}}]}]}})json");
    auto r = Db().LoadTemplate("templates/t");
    std::vector<std::string> texts;
    for (const auto& e : r.errors) texts.push_back(e.Text());
    const std::string p = "data/templates/t.json: /template/";
    // The order follows the loader's stages. Object keys and component kinds come first, so kind
    // 'Nope' at index 1 stands before the fields of component 0. Then fields are filled component
    // by component, unknown names before bad values. The channel's two errors appear where the
    // reference makes it load, just before the template's line about that reference. The child's
    // peer comes last, after the fields of the parent.
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            p + "layer: layer 99 is outside 0..31",
            p + "components/1/kind: unknown component kind 'Nope'",
            p + "components/0/fields/pointz: unknown field 'pointz' in Hoop (did you mean 'points'?); its fields are "
                "big, "
                "points, radius, label, offset, axis, tint, tilt, mood, rim, partner, marker, channel, tuning, "
                "anything, rings, scores, first, waves, range",
            p + "components/0/fields/points: expected an integer, got 1.5",
            "data/channels/bad.json: /fields/colour: unknown field 'colour' in Channel; its fields are priority, owner",
            "data/channels/bad.json: /fields/priority: expected an integer, got \"high\"",
            p + "components/0/fields/channel: asset 'channels/bad' has errors",
            p + "components/0/fields/tuning: no asset 'tuning/none'",
            p + "children/0/components/0/fields/peer: no object 'Missing' in this file",
        }));
    EXPECT_EQ(Db().AssetCount(), 0u);
    EXPECT_TRUE(Db().Templates().Roots().empty());
}

TEST_F(ContentTest, AFailedSceneLoadCreatesNothingInTheLiveSceneAndKeepsNothingItPulledIn) {
    // This channel and the ball template are good and used by the scene's first root, while the
    // one fault sits in the second root. That makes them the things a failed load could wrongly
    // keep.
    Write("channels/win", R"json({"asset": "Channel"})json");
    Write("templates/ball", R"json({"template": {"name": "Ball", "components": [{"kind": "Marker"}]}})json");
    Write("scene", R"json({"scene": [
        {"name": "Game", "components": [{"kind": "Hoop", "fields": {"channel": "channels/win", "rim": "templates/ball"}}]},
        {"name": "Level", "children": [{"name": "Goal", "components": [
            {"kind": "Marker", "fields": {"label": "goal", "peer": "#Level/Gaol"}}]}]}]})json");
    Engine engine;
    auto& live = engine.GetScene();
    live.CreateObject("Survivor"); // already there before the load; must stay untouched
    auto r = Db().LoadScene(live);
    ASSERT_EQ(r.errors.size(), 1u) << r.ErrorText();
    // Pointers into a scene start with the index of the root: /scene/1 is Level, and children/0
    // under it is Goal.
    EXPECT_EQ(r.errors[0].Text(),
              "data/scene.json: /scene/1/children/0/components/0/fields/peer: no object 'Level/Gaol' in this file");
    EXPECT_TRUE(r.value.empty());
    // The count of 1 is Survivor alone; the roots Game and Level must not show up even for a
    // moment after the call.
    EXPECT_EQ(live.ObjectCount(), 1u);
    EXPECT_EQ(live.Roots().front()->Name(), "Survivor");
    EXPECT_EQ(Db().AssetCount(), 0u);
    EXPECT_EQ(Db().TemplateCount(), 0u);
    EXPECT_TRUE(Db().Templates().Roots().empty());
    // Work that the failed load had merely queued, such as a start or a destroy, would run in
    // these frames and show in the log.
    engine.RunFrames(2);
    EXPECT_TRUE(g_events.empty()); // nothing was created, enabled, started or destroyed

    // Fixed, the same load goes through.
    Write("scene",
          R"json({"scene": [{"name": "Level", "components": [{"kind": "Marker", "fields": {"label": "lvl"}}]}]})json");
    // Db() returns the same database as in the failed attempt, so this also shows that the failure
    // is not remembered and scene.json is read anew.
    auto ok = Db().LoadScene(live);
    ASSERT_TRUE(ok.Ok()) << ok.ErrorText();
    // There is no "lvl.start" in the list: no frame has been run since this load.
    EXPECT_EQ(g_events, (std::vector<std::string>{"lvl.create", "lvl.enable"}));
}

TEST_F(ContentTest, ValidateReportsEveryProblemInTheFolderOnceAndRunsNoComponent) {
    Write("channels/win", R"json({"asset": "Channel", "fields": {"priority": 1}})json");
    Write("templates/ball", R"json({"template": {"name": "Ball", "components": [{"kind": "Marker"}]}})json");
    Write("scene", R"json({"scene": [{"name": "Level", "components": [
        {"kind": "Hoop", "fields": {"channel": "channels/win", "rim": "templates/ball"}}, {"kind": "Marker"}]}]})json");
    // Has no .json ending and must be passed over, or the result below would not be empty.
    WriteFile(root / "FORMAT.md", "not content");
    EXPECT_TRUE(ContentValidator::Validate(root, registry, Layers()).empty());
    EXPECT_TRUE(g_events.empty());

    Write("channels/bad", R"json({"asset": "Channel", "fields": {"priority": "x"}})json");
    // Well-formed JSON, but without one of the three top keys there is no telling what kind of
    // content it is.
    Write("levels/odd", R"json({"level": 1})json");
    Write("templates/hoop", R"json({"template": {"name": "Hoop", "components": [
        {"kind": "Hoop", "fields": {"channel": "channels/bad"}}]}})json");
    // Given by its whole path, the folder is named so in every problem.
    auto errors = ContentValidator::Validate(root, registry, Layers());
    std::vector<std::string> texts;
    for (const auto& e : errors) texts.push_back(e.Text());
    const std::string given = root.string();
    // The broken channel is met twice, as a file of the folder and through templates/hoop, but its
    // own error is listed once; the template adds just the line about its reference. Files come in
    // path order: channels, levels, templates. The good files written earlier add nothing.
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            given + "/channels/bad.json: /fields/priority: expected an integer, got \"x\"",
            given + "/levels/odd.json: expected exactly one of \"asset\", \"template\" or \"scene\" at the top",
            given + "/templates/hoop.json: /template/components/0/fields/channel: asset 'channels/bad' has errors",
        }));
    EXPECT_TRUE(g_events.empty());
    // A folder that does not exist gives one problem, so a mistyped path cannot pass for a folder
    // without faults.
    EXPECT_EQ(ContentValidator::Validate(dir / "nowhere", registry).size(), 1u);
}

} // namespace

TEST_F(ContentTest, TemplatesInstancingEachOtherBeyondTheDepthBoundAreAnErrorNotAStackOverflow) {
    // A chain of 200 templates, each holding an instance of the next.
    const int chain = 200;
    // t0 holds t1, t1 holds t2 and so on up to t199, which holds t200. Loading t0 would have to
    // nest 200 deep, well past the limit of 64.
    for (int i = 0; i < chain; ++i)
        Write("templates/t" + std::to_string(i),
              R"json({"template": {"name": "T", "children": [{"name": "C", "instance": "templates/t)json" +
                  std::to_string(i + 1) + R"json("}]}})json");
    // Closes the chain with a real file, so that a missing template is not a second reason for the
    // load to fail.
    Write("templates/t" + std::to_string(chain), R"json({"template": {"name": "Last"}})json");
    auto r = Db().LoadTemplate("templates/t0");
    EXPECT_EQ(r.value, nullptr);
    // The whole text is searched instead of the first error, since the templates further up the
    // chain may add lines of their own.
    EXPECT_NE(r.ErrorText().find("templates instance each other more than 64 deep"), std::string::npos)
        << r.ErrorText();
    EXPECT_EQ(Db().TemplateCount(), 0u);
}
