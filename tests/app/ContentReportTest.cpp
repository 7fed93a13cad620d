/*
 * Checks how a flat list of content errors becomes a readable report. An error may name another
 * file as the place of its cause; the report is expected to follow these links, print each cause
 * once and list the files that lead to it below.
 */
#include <gtest/gtest.h>

#include "app/ContentReport.h"

using hoophop::ContentReport;

// A bad asset named by a template that two platforms copy, which a level names: one cause, the
// whole chain under it, however the errors were ordered; a reference to a file whose own problem
// was not found stands on its own.
TEST(ContentReport, EachCauseOnceWithTheFilesThatLeadToItUnderIt) {
    // The level leads to a.json, and a.json and b.json both lead to hoop.json, whose own error is
    // the cause. Nothing is listed for gone.json, so the error in x.json counts as a cause itself;
    // with c.json that makes three.
    const std::vector<engine::ContentError> errors{
        {"d/levels/l.json", "/fields/Platforms/0", "template 'templates/a' has errors", "d/templates/a.json"},
        {"d/templates/a.json", "/template/children/0/instance", "template 'templates/hoop' has errors",
         "d/templates/hoop.json"},
        {"d/templates/b.json", "/template/children/0/instance", "template 'templates/hoop' has errors",
         "d/templates/hoop.json"},
        {"d/templates/hoop.json", "/template/components/0/kind", "unknown component kind 'WinHop'"},
        {"d/config/x.json", "/fields/y", "asset 'gone' has errors", "d/gone.json"},
        {"d/channels/c.json", "/fields/z", "unknown field 'z'"},
    };
    ContentReport report(errors, {{"d/config/levels.json", "/fields/_levelsData/3", "never played"}});
    EXPECT_EQ(report.Causes(), 3u);
    EXPECT_EQ(report.Warnings(), 1u);
    // The direct referrers a and b come before l, which reaches the hoop only through a. The
    // unresolved reference in x.json follows c.json, although it stands earlier in the input.
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{
                                  "d/templates/hoop.json: /template/components/0/kind: unknown component kind 'WinHop'",
                                  "  referred to from d/templates/a.json: /template/children/0/instance",
                                  "  referred to from d/templates/b.json: /template/children/0/instance",
                                  "  referred to from d/levels/l.json: /fields/Platforms/0",
                                  "d/channels/c.json: /fields/z: unknown field 'z'",
                                  "d/config/x.json: /fields/y: asset 'gone' has errors",
                                  "warning: d/config/levels.json: /fields/_levelsData/3: never played",
                              }));
}

TEST(ContentReport, ManyReferrersShowTheFirstFewAndHowManyMore) {
    std::vector<engine::ContentError> errors{{"d/t.json", "/k", "bad"}};
    for (int i = 0; i < 7; ++i)
        errors.push_back({"d/p" + std::to_string(i) + ".json", "/i", "template 't' has errors", "d/t.json"});
    auto lines = ContentReport(errors).Lines();
    // One cause, four of the seven referrers and a closing count make six lines; p4, p5 and p6 are
    // the three only counted.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "  referred to from d/p3.json: /i");
    EXPECT_EQ(lines[5], "  and from 3 more place(s)");
}
