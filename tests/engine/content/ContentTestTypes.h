/*
 * Gives each content test a temporary folder, a registry of four kinds and a log of component
 * callbacks. SetUp makes the folder, moves the process into it and registers the kinds; the test
 * then writes files and calls Db(), which builds the database on first use. Values reach the
 * objects through their VisitFields, and Marker logs its callbacks to g_events. The log and the
 * working directory belong to the whole process, so tests of this fixture can't run side by side
 * on threads.
 */
#pragma once
// Small component and asset kinds covering every field kind the loader reads, and a fixture
// that writes JSON files into a fresh data folder for each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace content_test {

using namespace engine;

// Being inline, it is one object for all files that include this header. It keeps the order of
// calls across Markers, and SetUp empties it.
inline std::vector<std::string> g_events;

inline bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

enum class Mood { Calm = 0, Eager = 1, Angry = 2 };
// Chosen by the type of its argument, whose value is not used. The array is static, so the span
// stays valid after the return. The numbers must match the enumerators, as a file may say either 2
// or "Angry".
inline std::span<const EnumName> FieldEnumNames(Mood) {
    static constexpr EnumName names[] = {{0, "Calm"}, {1, "Eager"}, {2, "Angry"}};
    return names;
}

// A value that reads itself: [low, high] with low <= high.
struct Range {
    float low = 0, high = 0;
};
// Writes r after the checks have passed, so a refused value leaves it as it was. [5, 1] is
// refused, while [2, 2] passes because equal ends are allowed.
inline bool FieldFromJson(const nlohmann::json& j, Range& r, std::string& error) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = "expected [low, high]";
        return false;
    }
    if (j[0].get<float>() > j[1].get<float>()) {
        error = "low is above high";
        return false;
    }
    r = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
inline void FieldToJson(const Range& r, nlohmann::json& out) { out = {r.low, r.high}; }

// Channel and Tuning hold handles to each other, so one has to be declared ahead.
class Tuning;

class Channel : public Asset {
    HH_ASSET(Channel)
public:
    int priority = 0;
    Handle<Tuning> owner;
    void VisitFields(FieldVisitor& v) override {
        // The lower end itself is allowed: -50 loads, while 51 is refused. The unit travels with
        // the upper bound and ends up in the message.
        v("priority", priority, {-50, Bound{50, "count"}});
        v("owner", owner);
    }
};

class Marker : public Component {
    HH_COMPONENT(Marker)
public:
    std::string label = "?";
    Handle<SceneObject> peer;
    // Not listed in VisitFields, so a file can't set it.
    std::vector<std::string> preparedWith; // the label each preparation saw
    void VisitFields(FieldVisitor& v) override {
        v("label", label);
        v("peer", peer);
    }

protected:
    void OnPrepare() override { preparedWith.push_back(label); }
    // The creation step shows what it can already see: references are resolved before it runs.
    void OnCreate() override { g_events.push_back(label + ".create" + (peer ? "->" + peer->Name() : "")); }
    void OnEnable() override { g_events.push_back(label + ".enable"); }
    void OnStart() override { g_events.push_back(label + ".start"); }
    void OnDestroy() override { g_events.push_back(label + ".destroy"); }
};

class Tuning : public Asset {
    HH_ASSET(Tuning)
public:
    float speed = 0;
    Handle<Channel> onWin;
    std::vector<Handle<Channel>> channels;
    Handle<SceneObject> prefab;
    Handle<Marker> prefabMarker;
    void VisitFields(FieldVisitor& v) override {
        v("speed", speed);
        v("onWin", onWin);
        v("channels", channels);
        v("prefab", prefab);
        v("prefabMarker", prefabMarker);
    }
};

struct Wave {
    int count = 0;
    float delay = 0;
    Handle<SceneObject> spawnAt;
    void VisitFields(FieldVisitor& v) {
        v("count", count);
        // Files that still say "wait" fill delay; giving both names is an error.
        v("delay", delay, FieldInfo::Formerly("wait"));
        v("spawnAt", spawnAt);
    }
};

class Hoop : public Component {
    HH_COMPONENT(Hoop)
public:
    bool big = false;
    int points = 0;
    float radius = 0;
    std::string label;
    glm::vec2 offset{0};
    glm::vec3 axis{0};
    glm::vec4 tint{0};
    glm::quat tilt{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    Handle<SceneObject> rim;
    Handle<Hoop> partner;
    Handle<Marker> marker;
    Handle<Channel> channel;
    Handle<Tuning> tuning;
    Handle<EngineObject> anything; // an unregistered base: the referenced file decides
    std::vector<Handle<SceneObject>> rings;
    std::vector<int> scores;
    Wave first;
    std::vector<Wave> waves;
    Range range;
    // The names, in this order, are quoted in the expected "its fields are" messages, so a new or
    // moved field changes those tests too.
    void VisitFields(FieldVisitor& v) override {
        v("big", big);
        v("points", points);
        v("radius", radius);
        v("label", label);
        v("offset", offset);
        v("axis", axis);
        v("tint", tint);
        v("tilt", tilt);
        v("mood", mood);
        v("rim", rim);
        v("partner", partner);
        v("marker", marker);
        v("channel", channel);
        v("tuning", tuning);
        v("anything", anything);
        v("rings", rings);
        v("scores", scores);
        v("first", first);
        v("waves", waves);
        v("range", range);
    }
};

inline std::map<std::string, int> LAYER_NAMES = {{"Ground", 13}, {"Hoops", 17}};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hh_content_XXXXXX").string();
        // mkdtemp puts the unique name in place of the six X's, writing into the string itself.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        root = dir / "data";
        std::filesystem::create_directories(root);
        // Errors name files under the folder as given: run beside it so they read "data/...".
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        registry.Register<Hoop>();
        registry.Register<Marker>();
        registry.Register<Channel>();
        registry.Register<Tuning>();
        g_events.clear();
    }
    void TearDown() override {
        // The database goes before the folder it reads from, and the process leaves that folder
        // before it is deleted.
        db.reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }

    // Writes data/<ref>.json.
    void Write(const std::string& ref, const std::string& text) const { WriteFile(root / (ref + ".json"), text); }
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so a load right after sees the
        // whole text.
        std::ofstream(file) << text;
    }
    static AssetDatabase::LayerLookup Layers() {
        // Reads the table at each call, so changes to LAYER_NAMES reach a database already made.
        // -1 means there is no such layer.
        return [](const std::string& name) {
            auto it = LAYER_NAMES.find(name);
            return it == LAYER_NAMES.end() ? -1 : it->second;
        };
    }
    AssetDatabase& Db() {
        if (!db) db = std::make_unique<AssetDatabase>(GIVEN_ROOT, registry, Layers());
        return *db;
    }

    // The data folder as a designer would give it from `dir`.
    static inline const std::filesystem::path GIVEN_ROOT = "data";
    std::filesystem::path dir, root, previous;
    TypeRegistry registry;
    std::unique_ptr<AssetDatabase> db;
};

} // namespace content_test
