#include <gtest/gtest.h>

#include "engine/core/NearestName.h"

using engine::DidYouMean;
using engine::NearestName;

TEST(NearestName, OffersTheClosestNameOnlyWhenItLooksLikeATypo) {
    const std::vector<std::string> fields{"_maxYHight", "_maxThrowApex", "points", "Platforms", "Backgrounds"};
    struct Case {
        const char* typo;
        const char* nearest;
    };
    const Case cases[] = {
        {"_maxYHeight", "_maxYHight"}, // one letter in
        {"pointz", "points"},          // one letter changed
        {"Platfroms", "Platforms"},    // two letters swapped: two edits in eight
        {"background", "Backgrounds"}, // case is no difference, a letter left out is one
        {"Background", "Backgrounds"},
        {"colour", ""},   // another word, not a typo
        {"p", ""},        // too short to be sure of anything
        {"", ""},         // nothing was written
        {"points", ""},   // a name that is there is no typo
        {"_maxThrow", ""} // cut short by a third: a different name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typo);
        EXPECT_EQ(NearestName(c.typo, fields), c.nearest);
        EXPECT_EQ(DidYouMean(c.typo, fields), *c.nearest ? std::string(" (did you mean '") + c.nearest + "'?)" : "");
    }
    EXPECT_EQ(NearestName("pointz", {}), "");
}
