// The interface's fonts are found where the system keeps them, not at one distribution's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/FontLocator.h"

namespace engine {
namespace {

// Looks up both weights among the fonts installed on the machine running the test, so it fails
// where they are missing. The parameterised cases pass the folder list as text and check only the
// paths built from it, so their folders need not exist.
TEST(FontLocator, FindsBothWeightsAsFilesOfThatName) {
    for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        const std::string file = FontLocator::Find(weight);
        SCOPED_TRACE(FontLocator::FileName(weight));
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_EQ(std::filesystem::path(file).filename(), FontLocator::FileName(weight));
    }
}

struct FolderCase {
    const char* name;
    std::string dataDirs;
    // Both entries are read, so a case with one folder repeats it.
    std::vector<std::string> firstAndLastFolder; // the data folders looked under, first and last
    // Four candidates per folder: two folders give 8, one gives 4.
    size_t places;
};

class FontFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FontFolders, EachAbsoluteDataFolderIsLookedUnderInOrder) {
    const FolderCase& c = GetParam();
    const auto places = FontLocator::FolderCandidates("DejaVuSans.ttf", c.dataDirs);
    // Stops here on a wrong count, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(places.size(), c.places);
    EXPECT_EQ(places.front(), c.firstAndLastFolder[0] + "/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Searching back from position 0 can match only there, making this a prefix test.
    EXPECT_EQ(places.back().rfind(c.firstAndLastFolder[1] + "/fonts/", 0), 0u) << places.back();
    for (const auto& place : places) EXPECT_EQ(place.find("//"), std::string::npos) << place;
}

// In the last case only /a and /c start with a slash, so 2 * 4 = 8.
INSTANTIATE_TEST_SUITE_P(
    DataDirs, FontFolders,
    ::testing::Values(FolderCase{"UnsetMeansTheStandardTwo", "", {"/usr/local/share", "/usr/share"}, 8},
                      FolderCase{"OneFolderWithATrailingSlash", "/opt/share/", {"/opt/share", "/opt/share"}, 4},
                      FolderCase{"RelativeAndEmptyEntriesAreSkipped", "fonts::/a:./b:/c", {"/a", "/c"}, 8}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
