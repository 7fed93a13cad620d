// A run finds its content beside an installed executable first, then in the built-in folder; a
// folder without the game's scene is passed over, and none found names every place looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataLocator.h"
#include "game/GameSeam.h"

namespace fs = std::filesystem;
using hoophop::DataLocator;

namespace {

struct LocateCase {
    const char* name;
    bool installedHasScene; // prefix/share/hoophop holds the scene (it exists, empty, otherwise)
    bool builtInHasScene;
    const char* expect; // "installed", "built-in" or "" (nothing found)
};

class DataLocatorCases : public ::testing::TestWithParam<LocateCase> {};

void MakeContent(const fs::path& dir, bool withScene) {
    fs::create_directories(dir);
    if (withScene) std::ofstream(dir / (std::string(hoophop::GAME_SCENE) + ".json")) << "{}";
}

TEST_P(DataLocatorCases, FirstFolderHoldingTheSceneWins) {
    const LocateCase& c = GetParam();
    const fs::path root = fs::temp_directory_path() / (std::string("hoophop-locate-") + c.name);
    fs::remove_all(root);
    const fs::path installed = root / "prefix" / "share" / "hoophop";
    const fs::path builtIn = root / "checkout" / "data";
    MakeContent(installed, c.installedHasScene);
    MakeContent(builtIn, c.builtInHasScene);
    fs::create_directories(root / "prefix" / "bin");

    auto candidates = DataLocator::Candidates(root / "prefix" / "bin" / "hoophop", builtIn);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], installed);
    auto found = DataLocator::Find(candidates);
    const std::string expect = c.expect;
    if (expect.empty()) {
        EXPECT_FALSE(found.has_value());
    } else {
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, expect == "installed" ? installed : builtIn);
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Locate, DataLocatorCases,
                         ::testing::Values(LocateCase{"BothHoldIt", true, true, "installed"},
                                           LocateCase{"OnlyInstalled", true, false, "installed"},
                                           LocateCase{"InstalledFolderEmpty", false, true, "built-in"},
                                           LocateCase{"NeitherHoldsIt", false, false, ""}),
                         [](const ::testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

TEST(DataLocator, APackagedBuildWithoutABuiltInFolderLooksOnlyBesideItself) {
    auto candidates = DataLocator::Candidates("/opt/x/bin/hoophop", "");
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0], fs::path("/opt/x/share/hoophop"));
    // The line names each place, so a player can see where the game looked.
    const std::string both = DataLocator::NotFoundText({"/opt/x/share/hoophop", "/src/data"});
    EXPECT_NE(both.find("/opt/x/share/hoophop and /src/data"), std::string::npos) << both;
    EXPECT_NE(both.find("--data"), std::string::npos) << both;
    EXPECT_EQ(both.find('\n'), std::string::npos) << both;
}

TEST(DataLocator, TheExecutableIsThisProcess) {
    const fs::path self = DataLocator::Executable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

} // namespace
