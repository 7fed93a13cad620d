#pragma once
// Turns the text of a reference field in a content file into its target, or reports why it
// cannot:
//   "#Path"       an object of this file, by child names from a template's root (in a scene
//                 file the first name picks the root object)
//   "path"        a data asset, or a template's root object, by content path
//   "...:Kind"    the component of that kind on the object named before the colon
// A reference to a component kind without ":Kind" takes the first component that fits.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Asset;
class ContentSite;
class HandleBase;
class SceneObject;
class TypeRegistry;

class ReferenceResolver {
public:
    enum class Want { Asset, Template, Either };
    struct Target {
        Asset* asset = nullptr;
        SceneObject* root = nullptr;
    };
    // Loads what a content path names (reporting its own problems); neither when it fails.
    using Loader = std::function<Target(const std::string& path, const std::string& pointer, Want want)>;
    // What "#Path" references search: a template's root, or the scene file's roots; neither in
    // an asset file. Objects whose instance could not be copied stand in empty: paths that run
    // into them are not reported a second time.
    struct Scope {
        SceneObject* templateRoot = nullptr;
        const std::vector<SceneObject*>* sceneRoots = nullptr;
        const std::set<const SceneObject*>* brokenInstances = nullptr;
    };

    ReferenceResolver(const TypeRegistry& registry, ContentSite& site, Scope scope, Loader load);

    // Points the handle at what the text names; reports to the site and returns false when it
    // cannot.
    bool Resolve(const std::string& text, HandleBase& handle, const std::string& pointer);

    // Follows child names ("Ring/Glow") down from an object; none when one is missing, with
    // `quiet` set when the object that lacks it is a broken instance.
    static SceneObject* Walk(SceneObject& from, const std::string& path, const std::set<const SceneObject*>& broken,
                             bool& quiet);

private:
    enum class Category { Object, Component, Asset, Unknown };

    Category CategoryOf(const HandleBase& handle) const;
    bool Fit(SceneObject& object, const std::string& kind, HandleBase& handle, const std::string& described,
             const std::string& pointer);
    const std::set<const SceneObject*>& Broken() const;

    const TypeRegistry& _registry;
    ContentSite& _site;
    Scope _scope;
    Loader _load;
};

} // namespace engine
