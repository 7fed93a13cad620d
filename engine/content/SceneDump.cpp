/*
 * Walks the scene tree recursively and builds JSON from it, leaving out dead components and
 * children and rounding numbers so that small float differences do not show in the text.
 */
#include "engine/content/SceneDump.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Four decimals are plenty for a reader and hide float noise such as 359.99998 or -0.
float Tidy(float v) {
    // For -0.00001 the rounding gives -0, which compares equal to 0 and is replaced by plain 0.
    float r = std::round(v * 10000.0f) / 10000.0f;
    return r == 0.0f ? 0.0f : r;
}

nlohmann::json Vec3(const glm::vec3& v) { return nlohmann::json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

glm::vec3 Degrees(const glm::quat& q) {
    glm::vec3 e = MathX::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
        // Rounding must precede the wrap: 359.99998 becomes 360 and then 0. Tested unrounded, it
        // would pass as below 360 and later print as 360.
        e[i] = Tidy(e[i]);
        if (e[i] >= 360.0f) e[i] -= 360.0f;
    }
    return e;
}

} // namespace

nlohmann::json DumpObject(const SceneObject& object) {
    // Made an array explicitly, so an object with no components gives [] and not null.
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : object.Components())
        if (c->IsAlive()) components.push_back(c->TypeName());
    nlohmann::json children = nlohmann::json::array();
    for (const SceneObject* child : object.Children())
        if (child->IsAlive()) children.push_back(DumpObject(*child));
    const Transform& t = object.GetTransform();
    // Each entry is a pair starting with a string, which is what makes nlohmann build an object
    // here.
    return {
        {"name", object.Name()},    {"active", object.ActiveSelf()},  {"tag", object.Tag()},
        {"layer", object.Layer()},  {"position", Vec3(t.Position())}, {"rotation", Vec3(Degrees(t.Rotation()))},
        {"components", components}, {"children", children},
    };
}

nlohmann::json DumpScene(const Scene& scene) {
    nlohmann::json roots = nlohmann::json::array();
    for (const SceneObject* root : scene.Roots()) roots.push_back(DumpObject(*root));
    return roots;
}

} // namespace engine
