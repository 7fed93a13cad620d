#pragma once
// Loads authored content from the data folder: data assets, templates (trees of scene objects
// kept in a template scene, copied into the live scene with Instantiate) and the scene. Content
// is named by its path inside the folder without ".json" ("channels/win", "templates/player").
// Everything loaded is cached and owned here for the whole run, so assets outlive every scene
// object; the database must outlive the live scene.
//
// An object may be an instance of another template: a copy of that template's tree made while
// the file is built, so it is rolled back with everything else when the load fails.
//
// Bad content never half-loads: each Load call collects every problem it meets (file, JSON
// pointer, reason) and, when there is any, keeps nothing of what it built. See data/FORMAT.md.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/content/LoadResult.h"
#include "engine/content/ReferenceResolver.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace engine {

class AssetDatabase {
public:
    // The deepest a tree of objects may nest, instances included, and the longest chain of
    // templates instancing templates.
    static constexpr size_t MAX_DEPTH = 64;
    // A content file larger than this is refused before it is read.
    static constexpr size_t MAX_FILE_BYTES = 16 << 20;
    // The largest a placement's position or scale may be on any axis, either way.
    static constexpr float WORLD_BOUND = 10000.0f;

    // A layer's number for its name, or -1 when there is no such layer. Numbers 0..31 always work.
    using LayerLookup = std::function<int(const std::string&)>;

    explicit AssetDatabase(std::filesystem::path dataRoot, const TypeRegistry& registry = TypeRegistry::Default(),
                           LayerLookup layers = {});
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    void SetLayerNames(LayerLookup layers) { _layers = std::move(layers); }
    const ContentRoot& Root() const { return _root; }

    // A data asset, loaded once and then served from the cache.
    LoadResult<Asset*> LoadAsset(const std::string& path);
    // The same, and the asset must be a T.
    template <class T>
    LoadResult<T*> LoadAsset(const std::string& path) {
        auto r = LoadAssetOfKind(path, typeid(T), [](Asset* a) { return dynamic_cast<T*>(a) != nullptr; });
        return {dynamic_cast<T*>(r.value), std::move(r.errors)};
    }
    // A template's root object, in the template scene; copy it with Scene::Instantiate.
    LoadResult<SceneObject*> LoadTemplate(const std::string& path);
    // Builds the scene file's root objects in `scene`. Nothing runs while it builds; only when
    // everything is clean are the roots switched on, in file order, so every creation step of the
    // scene runs before any first-frame step. On any problem nothing is added to the scene.
    LoadResult<std::vector<SceneObject*>> LoadScene(Scene& scene, const std::string& path = "scene");

    // Already loaded content only; none when it is not in the cache.
    Asset* FindAsset(const std::string& path) const;
    SceneObject* FindTemplate(const std::string& path) const;
    size_t AssetCount() const { return _assets.size(); }
    size_t TemplateCount() const { return _templateRoots.size(); }
    Scene& Templates() { return _templates; }

private:
    friend class ContentValidator;

    class FileSite;
    struct Transaction;
    struct Referrer {
        std::string file;
        std::string pointer;
    };
    using Want = ReferenceResolver::Want;
    using Obtained = ReferenceResolver::Target;
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        std::string pointer;
    };

    std::vector<ContentError> InTransaction(const std::string& file, const std::function<void()>& body);
    void Rollback(Transaction& txn);
    void AddError(const std::string& file, const std::string& pointer, const std::string& reason);
    void Chain(const Referrer& from, const std::string& path, const char* what);

    LoadResult<Asset*> LoadAssetOfKind(const std::string& path, const std::type_info& type,
                                       const std::function<bool(Asset*)>& fits);
    std::unique_ptr<nlohmann::json> ReadDocument(const std::string& path, const Referrer& from, const char* what);
    Obtained Obtain(const std::string& path, const Referrer& from, Want want);
    Asset* BuildAsset(const std::string& path, const nlohmann::json& doc);
    SceneObject* BuildTemplate(const std::string& path, const nlohmann::json& doc);
    SceneObject* CreateObject(Scene& scene, const nlohmann::json& j, const std::string& pointer, SceneObject* parent,
                              bool holdInactive, FileSite& site, bool* authoredActive);
    void FillObject(SceneObject& o, const nlohmann::json& j, const std::string& pointer, FileSite& site,
                    std::vector<PendingFields>& pending);
    void BuildComponent(SceneObject& o, const nlohmann::json& j, const std::string& pointer, FileSite& site,
                        std::vector<PendingFields>& pending);
    void ReadLayer(SceneObject& o, const nlohmann::json& j, const std::string& pointer, FileSite& site);
    SceneObject* InstanceSource(const nlohmann::json& j, const std::string& pointer, FileSite& site);
    SceneObject& CopyInstance(Scene& scene, const SceneObject& source, SceneObject* parent, bool holdInactive);
    void ReadOverrides(SceneObject& instance, const nlohmann::json& j, const std::string& pointer, FileSite& site,
                       std::vector<PendingFields>& pending);
    void ApplyPending(FileSite& site, const std::vector<PendingFields>& pending);

    ContentRoot _root;
    const TypeRegistry& _registry;
    LayerLookup _layers;
    // Declared before the template scene, so the templates go first and the assets outlive them.
    std::map<std::string, std::shared_ptr<Asset>> _assets;
    std::map<std::string, SceneObject*> _templateRoots;
    Scene _templates{Scene::Kind::Templates};
    Transaction* _txn = nullptr;
};

} // namespace engine
