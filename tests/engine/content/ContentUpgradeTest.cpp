// A file rewritten in the current form says the same as before: enum numbers become their names,
// a former field name the current one, nothing else changes, and the rewritten file loads to the
// same values. A file with problems, or one already current, is left as it is.
#include "ContentTestTypes.h"
#include "engine/content/ContentUpgrade.h"
#include "engine/core/Binding.h"

using namespace content_test;

namespace {

const char* OLD_FORM = R"json({"template": {"name": "T", "components": [
    {"kind": "Hoop", "fields": {"mood": 2, "label": "kind", "scores": [2],
                                "first": {"wait": 0.25, "count": 2},
                                "waves": [{"count": 1, "wait": 1.5}, {"count": 3}]}}],
    "children": [{"name": "Inner", "components": [{"kind": "Hoop", "fields": {"mood": 1}}]},
                 {"name": "Copy", "instance": "templates/inner",
                  "overrides": [{"path": "#:Hoop", "fields": {"mood": 0}}]}]}})json";

TEST_F(ContentTest, AnUpgradeWritesNamesAndCurrentFieldNamesAndLoadsToTheSameValues) {
    Write("templates/inner", R"json({"template": {"name": "I", "components": [{"kind": "Hoop"}]}})json");
    Write("templates/old", OLD_FORM);
    auto result = ContentUpgrade(Db(), registry).Upgrade("templates/old");
    ASSERT_TRUE(result.errors.empty()) << ContentError::Join(result.errors);
    EXPECT_EQ(result.changes, (std::vector<std::string>{
                                  "/template/components/0/fields/mood: 2 as \"Angry\"",
                                  "/template/components/0/fields/first/wait: renamed delay",
                                  "/template/components/0/fields/waves/0/wait: renamed delay",
                                  "/template/children/0/components/0/fields/mood: 1 as \"Eager\"",
                                  "/template/children/1/overrides/0/fields/mood: 0 as \"Calm\"",
                              }));
    // Only what was asked changed: key order and the other values (a number list, a string that
    // happens to read "kind") are as written.
    nlohmann::ordered_json upgraded = nlohmann::ordered_json::parse(result.text);
    nlohmann::ordered_json expected = nlohmann::ordered_json::parse(OLD_FORM);
    auto& fields = expected["template"]["components"][0]["fields"];
    fields["mood"] = "Angry";
    fields["first"] = nlohmann::ordered_json::parse(R"({"delay": 0.25, "count": 2})");
    fields["waves"][0] = nlohmann::ordered_json::parse(R"({"count": 1, "delay": 1.5})");
    expected["template"]["children"][0]["components"][0]["fields"]["mood"] = "Eager";
    expected["template"]["children"][1]["overrides"][0]["fields"]["mood"] = "Calm";
    EXPECT_EQ(upgraded, expected);

    // Read back, the two forms are the same content.
    Write("templates/new", result.text);
    auto before = Db().LoadTemplate("templates/old");
    auto after = Db().LoadTemplate("templates/new");
    ASSERT_TRUE(before.Ok() && after.Ok()) << after.ErrorText();
    const Hoop& a = *before.value->GetComponent<Hoop>();
    const Hoop& b = *after.value->GetComponent<Hoop>();
    EXPECT_EQ(a.mood, b.mood);
    EXPECT_EQ(a.first.delay, b.first.delay);
    ASSERT_EQ(a.waves.size(), b.waves.size());
    EXPECT_EQ(a.waves[0].delay, b.waves[0].delay);
    EXPECT_EQ(before.value->GetChild(0).GetComponent<Hoop>()->mood,
              after.value->GetChild(0).GetComponent<Hoop>()->mood);

    // Upgraded again, nothing changes: the text comes back as it is.
    auto again = ContentUpgrade(Db(), registry).Upgrade("templates/new");
    EXPECT_TRUE(again.changes.empty());
    EXPECT_EQ(again.text, result.text);
}

TEST_F(ContentTest, AnUpgradeRewritesNothingInAFileWithProblemsOrOutsideTheFolder) {
    // Both names of a renamed field: which one is meant is the designer's to say.
    Write("templates/both", R"json({"template": {"name": "T", "components": [
        {"kind": "Hoop", "fields": {"mood": 2, "first": {"wait": 1, "delay": 2}}}]}})json");
    auto both = ContentUpgrade(Db(), registry).Upgrade("templates/both");
    ASSERT_EQ(both.errors.size(), 1u);
    EXPECT_NE(both.errors[0].reason.find("'wait' is the old name of 'delay'"), std::string::npos);
    EXPECT_TRUE(both.changes.empty());
    EXPECT_TRUE(both.text.empty());

    for (const char* ref : {"../outside", "/etc/passwd", "templates/none"}) {
        auto r = ContentUpgrade(Db(), registry).Upgrade(ref);
        EXPECT_EQ(r.errors.size(), 1u) << ref;
        EXPECT_TRUE(r.text.empty()) << ref;
    }
}

struct BindingCase {
    const char* name;
    const char* written;
    const char* upgraded; // the same text: left as it is
};

class BindingUpgradeTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingUpgradeTest, TheOneArgumentFormBecomesArgsWhereItMeansTheSame) {
    auto fields = nlohmann::ordered_json::parse(GetParam().written);
    UpgradeNotes notes;
    Binding::UpgradeFields(fields, "/b", notes);
    EXPECT_EQ(fields, nlohmann::ordered_json::parse(GetParam().upgraded));
    EXPECT_EQ(notes.size(), std::string(GetParam().written) == GetParam().upgraded ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingUpgradeTest,
    ::testing::Values(
        BindingCase{"int", R"({"target": "#A:B", "operation": "Earn", "kind": 1, "intArg": 20, "object": "#"})",
                    R"({"target": "#A:B", "operation": "Earn", "args": [20], "object": "#"})"},
        BindingCase{"none", R"({"target": "#A:B", "operation": "Close", "kind": 0, "intArg": 0})",
                    R"({"target": "#A:B", "operation": "Close"})"},
        BindingCase{"bool", R"({"operation": "Set", "kind": 3, "boolArg": false})",
                    R"({"operation": "Set", "args": [false]})"},
        BindingCase{"picked_but_left_out", R"({"operation": "Say", "kind": 4})",
                    R"({"operation": "Say", "args": [""]})"},
        BindingCase{"another_argument_set", R"({"operation": "Set", "kind": 3, "boolArg": true, "intArg": 5})",
                    R"({"operation": "Set", "kind": 3, "boolArg": true, "intArg": 5})"},
        BindingCase{"args_beside_it", R"({"operation": "Set", "kind": 1, "intArg": 5, "args": [1]})",
                    R"({"operation": "Set", "kind": 1, "intArg": 5, "args": [1]})"},
        BindingCase{"no_such_kind", R"({"operation": "Set", "kind": 9})", R"({"operation": "Set", "kind": 9})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
