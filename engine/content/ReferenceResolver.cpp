/*
 * Resolves reference text in steps: Resolve splits off an optional ":Kind", then finds an object
 * in the current file by walking child names or asks the loader for a content path, and Fit
 * chooses what on that object the handle can take. The handle is assigned only on success. Each
 * failure is reported once, either here or by whoever found the root cause, so some paths return
 * false without an error. The broken-instance set carries that knowledge: objects in it stand
 * empty because their own problem was already reported.
 */
#include "engine/content/ReferenceResolver.h"

#include <algorithm>

#include "engine/content/ContentSite.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

std::string AOrAn(const std::string& word) {
    return (!word.empty() && std::string("aeiou").find(word[0]) != std::string::npos ? "an " : "a ") + word;
}

// Broken returns a reference, so a scope without a set needs a lasting empty one to refer to.
const std::set<const SceneObject*> NO_BROKEN_INSTANCES;

} // namespace

// The registry and site are kept by reference and the scope holds plain pointers, so all they
// point at must outlive the resolver. The loader is moved in and owned.
ReferenceResolver::ReferenceResolver(const TypeRegistry& registry, ContentSite& site, Scope scope, Loader load)
    : _registry(registry), _site(site), _scope(scope), _load(std::move(load)) {}

const std::set<const SceneObject*>& ReferenceResolver::Broken() const {
    return _scope.brokenInstances ? *_scope.brokenInstances : NO_BROKEN_INSTANCES;
}

// An empty path returns the starting object. For "Ring/Glow" the first pass takes "Ring" and moves
// start to 5, the second takes "Glow" and stops. Where siblings share a name, the first one in
// child order is followed.
SceneObject* ReferenceResolver::Walk(SceneObject& from, const std::string& path,
                                     const std::set<const SceneObject*>& broken, bool& quiet) {
    SceneObject* at = &from;
    size_t start = 0;
    // The test is <= so that a trailing slash is not ignored: "Ring/" leaves start at 5, equal to
    // the size, and the next pass looks for a child with an empty name.
    while (!path.empty() && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto next = std::find_if(at->Children().begin(), at->Children().end(),
                                 [&](const SceneObject* c) { return c->Name() == part; });
        if (next == at->Children().end()) {
            // Judges the object that lacks the child, not the one where the walk began. Otherwise
            // quiet is left as the caller set it.
            quiet = broken.count(at) != 0;
            return nullptr;
        }
        at = *next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// The three base types are compared first, as the registry is looked up by exact class and a
// handle to plain Component names no single kind.
ReferenceResolver::Category ReferenceResolver::CategoryOf(const HandleBase& handle) const {
    const std::type_info& type = handle.TargetType();
    if (type == typeid(SceneObject)) return Category::Object;
    if (type == typeid(Asset)) return Category::Asset;
    if (type == typeid(Component)) return Category::Component;
    switch (_registry.CategoryOf(type)) {
    case TypeRegistry::Category::Component: return Category::Component;
    case TypeRegistry::Category::Asset: return Category::Asset;
    case TypeRegistry::Category::None: break;
    }
    return Category::Unknown; // an unregistered base class: the referenced file decides
}

bool ReferenceResolver::Resolve(const std::string& text, HandleBase& handle, const std::string& pointer) {
    const std::string wanted = _registry.NameOf(handle.TargetType());
    const Category category = CategoryOf(handle);
    auto fail = [&](const std::string& reason) {
        _site.Error(pointer, reason);
        return false;
    };
    std::string body = text, kind;
    // Splits at the last colon, so "templates/ball:Ball" gives the body "templates/ball" and the
    // kind "Ball". Both a missing kind and, further down, a missing body are errors.
    if (size_t colon = text.rfind(':'); colon != std::string::npos) {
        body = text.substr(0, colon);
        kind = text.substr(colon + 1);
        if (kind.empty()) return fail("'" + text + "' has a ':' but no component kind after it");
        if (category == Category::Asset)
            return fail("'" + text + "': a reference to " + AOrAn(wanted) + " names no component");
    }
    if (body.empty()) return fail("an empty reference; write null for none");

    if (body[0] == '#') {
        if (category == Category::Asset)
            return fail("'" + text + "' names an object in this file, but the field refers to " + AOrAn(wanted) +
                        " asset");
        const std::string path = body.substr(1);
        SceneObject* target = nullptr;
        bool quiet = false; // the path runs into an instance that is already reported
        // A template root takes precedence over scene roots. Here "#" alone leaves an empty path,
        // which Walk answers with the template's root itself.
        if (_scope.templateRoot) {
            target = Walk(*_scope.templateRoot, path, Broken(), quiet);
        } else if (_scope.sceneRoots) {
            // In a scene file the first name picks the root object.
            size_t slash = path.find('/');
            // Without a slash, substr runs to the end and the whole path is the root's name. Only
            // the first root with that name is searched, even when the rest of the path is missing
            // beneath it.
            const std::string first = path.substr(0, slash);
            for (SceneObject* root : *_scope.sceneRoots) {
                if (root->Name() != first) continue;
                if (slash == std::string::npos) target = root;
                else if (slash + 1 < path.size()) target = Walk(*root, path.substr(slash + 1), Broken(), quiet);
                break;
            }
        } else {
            return fail("'" + text + "': an asset file has no objects to refer to");
        }
        if (!target) return quiet ? false : fail("no object '" + path + "' in this file");
        return Fit(*target, kind, handle, "'" + body + "'", pointer);
    }

    // An object or component reference needs a template to look in. An unknown base class could
    // fit either, so the loader may return whichever the path names.
    const Want want = category == Category::Asset     ? Want::Asset
                      : category == Category::Unknown ? Want::Either
                                                      : Want::Template;
    Target got = _load(body, pointer, want);
    if (got.asset) {
        if (!handle.Accepts(got.asset))
            return fail("asset '" + body + "' is " + AOrAn(got.asset->TypeName()) +
                        ", which does not fit a reference to " + wanted);
        handle.AssignObject(got.asset);
        return true;
    }
    if (got.root) return Fit(*got.root, kind, handle, "template '" + body + "'", pointer);
    // The loader returned neither and has already reported why, so a second error would only
    // repeat it.
    return false;
}

// Tries the named component if a kind is given; otherwise the object itself and then its
// components in order.
bool ReferenceResolver::Fit(SceneObject& object, const std::string& kind, HandleBase& handle,
                            const std::string& described, const std::string& pointer) {
    const std::string wanted = _registry.NameOf(handle.TargetType());
    // A copy of a template that has errors stands empty in its place, and its problem is said at
    // its "instance" key; that nothing on it fits says nothing more.
    const bool quiet = Broken().count(&object) != 0;
    if (!kind.empty()) {
        for (const auto& c : object.Components()) {
            // Compares the exact type name, so a base class name does not match a derived
            // component. The first match decides: if it does not fit, later components are not
            // tried.
            if (kind != c->TypeName()) continue;
            if (!handle.Accepts(c.get()))
                return _site.Error(pointer, kind + " does not fit a reference to " + wanted), false;
            handle.AssignObject(c.get());
            return true;
        }
        return quiet ? false : (_site.Error(pointer, described + " has no " + kind + " component"), false);
    }
    // Comes before the component loop so that a reference to an object takes the object and not
    // something attached to it.
    if (handle.Accepts(&object)) {
        handle.AssignObject(&object);
        return true;
    }
    // A reference to a component kind takes the first component on the object that fits.
    for (const auto& c : object.Components()) {
        if (!handle.Accepts(c.get())) continue;
        handle.AssignObject(c.get());
        return true;
    }
    if (quiet) return false;
    return _site.Error(pointer, described + " has no component that fits a reference to " + wanted), false;
}

} // namespace engine
