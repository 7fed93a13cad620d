// What a field declares where it is visited reaches the loader: an enum's value by name or, as
// older files have it, by number; a renamed field under its old name; a number's range, with its
// unit in the message.
#include "ContentTestTypes.h"

using namespace content_test;

namespace {

struct Case {
    const char* name;
    // A complete JSON object with its braces, since the test puts it straight after "fields":.
    const char* fields; // the Hoop's fields
    // Starts at the field's own path, as in "first/wait: ..."; the test adds the file and the
    // pointer up to /fields/ in front.
    const char* error;  // empty: loads
    // This and firstDelay are compared in rows that load. Their defaults equal those of a fresh
    // Hoop, so a row that sets one also shows that the other was left alone.
    Mood mood = Mood::Calm;
    float firstDelay = 0;
};

class FieldDeclarationTest : public ContentTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FieldDeclarationTest, LoadsOrNamesTheFieldAndTheFix) {
    const Case& c = GetParam();
    Write("templates/t", std::string(R"json({"template": {"name": "T", "components": [{"kind": "Hoop", "fields": )json") +
                             c.fields + "}]}}");
    auto r = Db().LoadTemplate("templates/t");
    if (*c.error) {
        // Exactly one error: a bad value must not bring a second message with it.
        ASSERT_EQ(r.errors.size(), 1u) << r.ErrorText();
        EXPECT_EQ(r.errors[0].Text(), std::string("data/templates/t.json: /template/components/0/fields/") + c.error);
        // After an error there is no template whose fields could be read.
        return;
    }
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    const Hoop& hoop = *r.value->GetComponent<Hoop>();
    EXPECT_EQ(hoop.mood, c.mood);
    EXPECT_FLOAT_EQ(hoop.first.delay, c.firstDelay);
}

// Names are matched with their case, so "angry" is refused, though it is close enough to earn a
// suggestion. Under its old name a field gets the same value checks, and the error keeps the name
// the file used: first/wait, not first/delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldDeclarationTest,
    ::testing::Values(
        Case{"enum_by_name", R"({"mood": "Angry"})", "", Mood::Angry},
        Case{"enum_by_number_as_older_files", R"({"mood": 1})", "", Mood::Eager},
        Case{"enum_name_misspelt", R"({"mood": "Angy"})",
             "mood: 'Angy' is not one of Calm, Eager, Angry (did you mean 'Angry'?)"},
        Case{"enum_name_in_the_wrong_case", R"({"mood": "angry"})",
             "mood: 'angry' is not one of Calm, Eager, Angry (did you mean 'Angry'?)"},
        Case{"enum_number_of_no_value", R"({"mood": 7})",
             "mood: 7 is not the number of any of Calm, Eager, Angry; write the name"},
        Case{"enum_neither", R"({"mood": true})", "mood: expected one of Calm, Eager, Angry, got true"},
        Case{"renamed_field_by_its_new_name", R"({"first": {"delay": 0.5}})", "", Mood::Calm, 0.5f},
        Case{"renamed_field_by_its_old_name", R"({"first": {"wait": 0.25}})", "", Mood::Calm, 0.25f},
        Case{"renamed_field_by_both_names", R"({"first": {"wait": 0.25, "delay": 0.5}})",
             "first/wait: 'wait' is the old name of 'delay', which is written too; keep only 'delay'"},
        Case{"old_name_keeps_its_value_checks", R"({"first": {"wait": "soon"}})",
             "first/wait: expected a number, got \"soon\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, ANumberOutsideItsDeclaredRangeNamesTheRangeAndItsUnit) {
    // 51 is one past the upper bound, so nothing but the range can refuse it.
    Write("channels/loud", R"json({"asset": "Channel", "fields": {"priority": 51}})json");
    auto r = Db().LoadAsset<Channel>("channels/loud");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].Text(),
              "data/channels/loud.json: /fields/priority: 51 is outside -50..50 count, the range of Channel.priority");
    // Exactly on the lower bound, which belongs to the range.
    Write("channels/edge", R"json({"asset": "Channel", "fields": {"priority": -50}})json");
    EXPECT_TRUE(Db().LoadAsset<Channel>("channels/edge").Ok());
}

} // namespace
