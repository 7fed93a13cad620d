// The game's kinds as content sees them: every number a designer can author has a range (or
// names for its values), declared where the field is visited.
#include <gtest/gtest.h>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/GameSeam.h"

namespace {

// The int and float fields a VisitFields lists that declare neither a range nor value names.
class NumberFields final : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    void Visit(const char* n, int&) override { Check(n); }
    void Visit(const char* n, float&) override { Check(n); }
    void Visit(const char*, bool&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, glm::vec2&) override {}
    void Visit(const char*, glm::vec3&) override {}
    void Visit(const char*, glm::vec4&) override {}
    void Visit(const char*, glm::quat&) override {}
    void Visit(const char*, engine::HandleBase&) override {}
    void Visit(const char*, engine::CustomField&) override {}
    void Visit(const char*, engine::ListField&) override {}
    void Visit(const char*, engine::StructField&) override {}

private:
    void Check(const char* n) {
        if (!Info().ranged && Info().names.empty()) names.emplace_back(n);
    }
};

} // namespace

TEST(GameTypes, EveryNumberFieldOfEveryKindHasAnAuthoredRange) {
    engine::TypeRegistry& registry = hoophop::GameTypeRegistry();
    std::vector<std::string> missing;
    auto check = [&](const std::string& kind, auto& object) {
        NumberFields fields;
        object.VisitFields(fields);
        for (const auto& f : fields.names) missing.push_back(kind + "." + f);
    };
    for (const auto& kind : registry.ComponentKinds()) check(kind, *registry.CreateComponent(kind));
    for (const auto& kind : registry.AssetKinds()) check(kind, *registry.CreateAsset(kind));
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "no range for:" << list;
}
