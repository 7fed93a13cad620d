#include "ContentTestTypes.h"
#include "engine/content/KindReference.h"

using namespace content_test;

// The reference is the registry read back: an asset kind's every field with its type, the value
// a fresh one holds and, where the field declares them, its range and unit or its value names.
TEST_F(ContentTest, TheKindReferenceListsEachFieldWithItsTypeDefaultAndRange) {
    EXPECT_EQ(KindReference(registry).DescribeKind("Channel"),
              "Channel (asset)\n"
              "  priority  int  = 0  (-50..50 count)\n"
              "  owner  reference to Tuning  = null\n");
    std::string hoop = KindReference(registry).DescribeKind("Hoop");
    for (const char* line : {"Hoop (component)\n", "\n  radius  float  = 0\n", "\n  label  string  = \"\"\n",
                             "\n  rings  list of reference to SceneObject  = []\n",
                             "\n  scores  list of int  = []\n",
                             "\n  mood  one of Calm | Eager | Angry (or its number)  = Calm\n"})
        EXPECT_NE(hoop.find(line), std::string::npos) << line << " in\n" << hoop;
    EXPECT_EQ(KindReference(registry).DescribeKind("Nothing"), "");
}

TEST_F(ContentTest, TheKindReferenceNamesEveryKindOrTheOnesAskedFor) {
    std::vector<std::string> unknown;
    std::string all = KindReference(registry).Describe({}, unknown);
    for (const auto& kind : registry.ComponentKinds()) EXPECT_NE(all.find(kind + " (component)\n"), std::string::npos);
    for (const auto& kind : registry.AssetKinds()) EXPECT_NE(all.find(kind + " (asset)\n"), std::string::npos);
    EXPECT_TRUE(unknown.empty());

    std::string some = KindReference(registry).Describe({"Marker", "Chanel"}, unknown);
    EXPECT_EQ(some, KindReference(registry).DescribeKind("Marker"));
    EXPECT_EQ(unknown, (std::vector<std::string>{"'Chanel' is no kind (did you mean 'Channel'?)"}));
}
