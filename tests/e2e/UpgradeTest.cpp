// --validate --upgrade: a file rewritten in the current form goes only where it is asked to
// (standard output, the path given, or the data folder itself once the rewritten folder passes
// --validate), and the shipped content is already in that form.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/MeshRenderer.h"
#include "tests/support/RunGame.h"

using namespace hoophop::test;
namespace fs = std::filesystem;

namespace {

// Single quotes keep a path with spaces together as one argument in the command text.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The first MeshRenderer anywhere below `j` whose mesh is written by name.
nlohmann::json* NamedMesh(nlohmann::json& j) {
    // The contains() checks come before the indexing because operator[] on a mutable object would
    // add a missing key and so change the document. A renderer whose mesh is already a number
    // fails is_string() and the search goes on below it.
    if (j.is_object() && j.value("kind", "") == "MeshRenderer" && j.contains("fields") &&
        j["fields"].contains("mesh") && j["fields"]["mesh"].is_string())
        return &j["fields"]["mesh"];
    // Depth first. The pointer returned leads into the caller's document, so writing through it
    // edits that document, and it lasts only as long as the document does.
    if (j.is_object() || j.is_array())
        for (auto& v : j)
            if (auto* found = NamedMesh(v)) return found;
    return nullptr;
}

// A data copy with one template's mesh written by number, as files were before names: the
// template's reference, its text as shipped, and the number and name written.
struct OlderFile {
    fs::path data;
    // Path below the data folder without its extension, as --upgrade takes it:
    // templates/platforms/start.json gives templates/platforms/start. Empty means that no template
    // had a named mesh.
    std::string ref;
    nlohmann::json shipped;
    // Stays -1 when the name is not in MESHES, which the rewrite test checks before it runs the
    // game.
    int number = -1;
    std::string name;
};

// Changes the first suitable template it meets and stops there. Directory order is unspecified, so
// callers must rely on the returned record and not on a particular template.
OlderFile WithOneMeshByNumber(const fs::path& dir) {
    OlderFile older;
    older.data = CopyData(dir);
    for (const auto& entry : fs::recursive_directory_iterator(older.data / "templates")) {
        if (entry.path().extension() != ".json") continue;
        nlohmann::json doc = nlohmann::json::parse(ReadFile(entry.path()));
        nlohmann::json* mesh = NamedMesh(doc);
        if (!mesh) continue;
        // Both copies must be taken before the number is assigned below, as mesh points into doc.
        older.shipped = doc;
        older.name = mesh->get<std::string>();
        for (const auto& n : engine::MeshRenderer::MESHES)
            if (older.name == n.name) older.number = n.value;
        *mesh = older.number;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a caller reads it or starts the game.
        std::ofstream(entry.path()) << doc.dump(1);
        older.ref = fs::relative(entry.path(), older.data).replace_extension().string();
        return older;
    }
    return older;
}

} // namespace

TEST(Upgrade, TheShippedContentIsInTheCurrentForm) {
    auto dir = TempDir("upgrade-shipped");
    auto data = CopyData(dir);
    auto run = RunGameApart("--validate --upgrade --upgrade-in-place --data " + Quoted(data));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The exit code alone would not do: a run that does rewrite files in place also ends with 0.
    EXPECT_NE(run.errors.find("every file is in the current form"), std::string::npos)
        << "content written in an older form; rewrite it with: hoophop --validate --upgrade --upgrade-in-place\n"
        << run.errors;
    fs::remove_all(dir);
}

TEST(Upgrade, TheRewrittenFileGoesToStandardOutputToThePathGivenOrInPlace) {
    auto dir = TempDir("upgrade-older");
    OlderFile older = WithOneMeshByNumber(dir);
    // With an empty reference the path built below would name no template, so the test has to stop
    // here.
    ASSERT_FALSE(older.ref.empty()) << "no template draws a mesh named in the content";
    ASSERT_GE(older.number, 0) << older.name;
    const fs::path file = older.data / (older.ref + ".json");
    const std::string written = ReadFile(file);
    const std::string base = "--validate --data " + Quoted(older.data) + " --upgrade " + older.ref;

    auto printed = RunGameApart(base);
    ASSERT_EQ(printed.exitCode, 0) << printed.errors;
    // Compared as parsed JSON, so the layout of the shipped text does not matter. The note about
    // the mesh goes to the error stream, which leaves standard output parseable.
    EXPECT_EQ(nlohmann::json::parse(printed.output), older.shipped);
    EXPECT_NE(printed.errors.find("mesh: " + std::to_string(older.number) + " as \"" + older.name + "\""),
              std::string::npos)
        << printed.errors;
    EXPECT_EQ(ReadFile(file), written); // printing writes nothing

    const fs::path out = dir / "out.json";
    auto to = RunGameApart(base + " --upgrade-to " + Quoted(out));
    ASSERT_EQ(to.exitCode, 0) << to.errors;
    // Here the bytes must match, since both destinations get the same rewritten text.
    EXPECT_EQ(ReadFile(out), printed.output);
    EXPECT_EQ(ReadFile(file), written);

    // This run comes last because it overwrites the older file that the two runs before it start
    // from.
    auto inPlace = RunGameApart(base + " --upgrade-in-place");
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.errors;
    EXPECT_EQ(ReadFile(file), printed.output);
    EXPECT_EQ(RunGame("--validate --data " + Quoted(older.data)).exitCode, 0);
    fs::remove_all(dir);
}

TEST(Upgrade, NothingIsWrittenWhereItWasNotAskedOrWhenTheContentHasProblems) {
    auto dir = TempDir("upgrade-refused");
    OlderFile older = WithOneMeshByNumber(dir);
    ASSERT_FALSE(older.ref.empty());
    const fs::path file = older.data / (older.ref + ".json");
    const std::string written = ReadFile(file);
    const std::string data = " --data " + Quoted(older.data);
    struct Refusal {
        std::string arguments;
        int exitCode;
        std::string says;
    };
    // In this table a wrong combination of options ends with 64, and a reference that climbs out
    // of the data folder ends with 1. The rows add --data at the end, after their own arguments.
    for (const Refusal& r : std::vector<Refusal>{
             {"--upgrade " + older.ref, 64, "--upgrade needs --validate"},
             {"--validate --upgrade-in-place", 64, "--upgrade-in-place needs --upgrade"},
             {"--validate --upgrade ../outside", 1, "'..' is not allowed"},
             {"--validate --upgrade " + older.ref + " " + older.ref + ".json", 64, "--upgrade prints one file"},
             {"--validate --upgrade " + older.ref + " --upgrade-to " + Quoted(dir), 64, "is a directory"},
             {"--validate --upgrade " + older.ref + " --upgrade-to " + Quoted(dir / "x") + " --upgrade-in-place", 64,
              "choose one"},
         }) {
        auto run = RunGameApart(r.arguments + data);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(r.says), std::string::npos) << r.arguments << "\n" << run.errors;
        // A refusal speaks on the error stream only, so a redirected standard output never
        // receives half a result.
        EXPECT_EQ(run.output, "") << r.arguments;
        EXPECT_EQ(ReadFile(file), written) << r.arguments;
    }
    EXPECT_FALSE(fs::exists(dir / "x"));

    // One file with a problem: the whole folder is left as it is, the older file too.
    std::ofstream(older.data / "channels/broken.json") << R"({"asset": "VoidEventSO", "fields": {"callbacks": 1}})";
    // Without a reference --upgrade covers the whole folder, so the older template would be due
    // for rewriting if the broken channel did not hold everything back.
    auto run = RunGameApart("--validate --upgrade --upgrade-in-place" + data);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("nothing rewritten"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadFile(file), written);
    fs::remove_all(dir);
}
