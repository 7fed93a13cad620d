/*
 * Turns JSON content files into assets, template trees and scene roots, and undoes everything a
 * load cached when that load meets an error. A public load opens a transaction; Obtain then
 * answers from the caches or reads and builds the file, and a reference met in a field comes back
 * into Obtain through FileSite, so one load can pull in a chain of files. Trees are built in two
 * passes: CreateObject and FillObject lay out the objects and queue component fields, then
 * ApplyPending reads them and runs the deferred checks. `_txn` is shared throughout, so the build
 * and error methods need InTransaction around them.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/content/ContentSite.h"
#include "engine/content/FieldReader.h"
#include "engine/content/JsonPointer.h"
#include "engine/core/Component.h"
#include "engine/core/FloatText.h"
#include "engine/core/MathX.h"
#include "engine/core/NearestName.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// These tables are what CheckKeys accepts. A key that some code below looks up must also be listed
// here, or files using it fail with an unknown key error.
const char* const OBJECT_KEYS[] = {"name",     "instance", "active",     "tag",      "layer",    "position",
                                   "rotation", "scale",    "components", "children", "overrides"};
const char* const OVERRIDE_KEYS[] = {"path", "fields"};
const char* const COMPONENT_KEYS[] = {"kind", "enabled", "fields"};
const char* const ASSET_FILE_KEYS[] = {"asset", "fields"};
const char* const TEMPLATE_FILE_KEYS[] = {"template"};
const char* const SCENE_FILE_KEYS[] = {"scene"};

// Keeps error messages short: containers are named by kind instead of being dumped whole, and
// longer scalars are cut.
std::string Shown(const json& v) {
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    std::string text = v.dump();
    // A dump of 41 characters becomes its first 37 plus "...", so the result stays within 40.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// The array length is deduced from the table, so no count has to be kept in step. The scan goes on
// past an unknown key, so one pass reports every bad key in the object.
template <size_t N>
void CheckKeys(const json& object, const char* const (&allowed)[N], const std::string& pointer, ContentSite& site) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::any_of(std::begin(allowed), std::end(allowed), [&](const char* k) { return it.key() == k; })) continue;
        std::string list;
        for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
        site.Error(JsonPointer::Append(pointer, it.key()), "unknown key '" + it.key() + "' (expected " + list + ")");
    }
}

// Looks at a lowercase first vowel: "asset or template" gets "an", "template" gets "a", and an
// empty word falls to "a".
std::string AOrAn(const std::string& word) {
    return (!word.empty() && std::string("aeiou").find(word[0]) != std::string::npos ? "an " : "a ") + word;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what people need.
std::string WithoutExceptionTag(const std::string& what) {
    // Text without the bracketed tag, or with no "] " in it, is returned unchanged.
    if (!what.empty() && what[0] == '[') {
        size_t end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

} // namespace

// The record of one load, living on InTransaction's stack. The two path lists say what this load
// put in the caches, which is exactly what Rollback takes out again; content cached by earlier
// loads is not in them.
struct AssetDatabase::Transaction {
    std::vector<ContentError> errors;
    std::vector<std::string> newAssets;
    std::vector<std::string> newTemplates;
    std::set<std::string> failed; // paths that already failed in this load: reported once
    // Templates whose build has begun and not ended, outermost first. One of them cannot be
    // copied yet: instancing it would copy half a tree, or never end.
    std::vector<std::string> building;
};

// Stands between the field reader and the database while one file is built: it stamps errors with
// that file's name, resolves references against that file's own objects, and keeps checks until
// the fields are read. BuildTemplate sets templateRoot and LoadScene sets sceneRoots; for an asset
// file both stay null.
class AssetDatabase::FileSite final : public ContentSite {
public:
    FileSite(AssetDatabase& db, std::string file) : db(db), file(std::move(file)) {}
    void Error(const std::string& pointer, const std::string& reason) override { db.AddError(file, pointer, reason); }
    bool ResolveReference(const std::string& text, HandleBase& handle, const std::string& pointer) override {
        // A reference to another file goes back into Obtain under the current transaction, with
        // this file and pointer as the referrer, so a failure over there is also reported at the
        // spot that named it.
        const ReferenceResolver::Loader load = [this](const std::string& path, const std::string& at, Want want) {
            return db.Obtain(path, {file, at}, want);
        };
        return ReferenceResolver(db._registry, *this, {templateRoot, sceneRoots, &brokenInstances}, load)
            .Resolve(text, handle, pointer);
    }
    void CheckLater(const AuthoredCheck& check, const std::string& pointer) override {
        // The check's address is stored, not a copy, so the check must stay where it is until
        // RunChecks has gone through the list.
        checks.push_back({&check, pointer});
    }
    bool CheckDataFile(const std::string& path, const std::string& pointer) override {
        fs::path found;
        std::string reason;
        switch (db._root.LocateFile(path, "", found, reason)) {
        case ContentRoot::Status::Found: {
            std::error_code ec;
            // The size call comes first because it sets ec. On failure it returns the largest
            // possible value, which fails the comparison, and `|| ec` then lets the file pass: it
            // is refused here only when its size is known to be too large.
            if (fs::file_size(found, ec) <= MAX_FILE_BYTES || ec) return true;
            Error(pointer, "'" + path + "' is larger than the " + std::to_string(MAX_FILE_BYTES >> 20) +
                               " MB a data file may hold");
            return false;
        }
        case ContentRoot::Status::Missing: Error(pointer, "no file '" + path + "'"); return false;
        case ContentRoot::Status::Refused: Error(pointer, reason); return false;
        }
        return false;
    }
    // Once the file's fields are all read and its references resolved.
    void RunChecks() {
        auto make = [this](const std::string& kind) { return db._registry.CreateComponent(kind); };
        // An empty reason means the check passed. The check may fill sub with a further pointer,
        // which is appended so the error lands on the exact value below the one that registered
        // it.
        for (const auto& [check, pointer] : checks) {
            std::string sub;
            std::string reason = check->Check(make, sub);
            if (!reason.empty()) Error(pointer + sub, reason);
        }
        checks.clear();
    }

    AssetDatabase& db;
    std::string file;
    // What "#Path" references search: a template's root, or the scene file's roots.
    SceneObject* templateRoot = nullptr;
    // Points at LoadScene's own vector, which is still growing while roots are built. Fields are
    // read after the last root is in, so a reference can reach a root written later in the file.
    const std::vector<SceneObject*>* sceneRoots = nullptr;
    // Objects whose instance could not be copied. They stand in empty so the rest of the file is
    // still checked; paths that lead into them are not reported a second time.
    std::set<const SceneObject*> brokenInstances;
    std::vector<std::pair<const AuthoredCheck*, std::string>> checks;
};

// The registry is kept by reference and must outlive the database.
AssetDatabase::AssetDatabase(fs::path dataRoot, const TypeRegistry& registry, LayerLookup layers)
    : _root(std::move(dataRoot)), _registry(registry), _layers(std::move(layers)) {}

AssetDatabase::~AssetDatabase() {
    // Template trees go before the assets their handles point at.
    _templates.Unload(true);
    _templateRoots.clear();
}

// ---- loads and their all-or-nothing bookkeeping ----

std::vector<ContentError> AssetDatabase::InTransaction(const std::string& file, const std::function<void()>& body) {
    // The transaction is a local, and the previous one is saved and put back, so a load started
    // while another is running keeps its own errors and rollback. Exceptions become ordinary
    // errors, which means a throw also leads to the rollback below.
    Transaction txn;
    Transaction* outer = _txn;
    _txn = &txn;
    try {
        body();
    } catch (const std::exception& e) {
        AddError(file, "", std::string("loading stopped: ") + e.what());
    } catch (...) {
        AddError(file, "", "loading stopped with an unknown error");
    }
    _txn = outer;
    if (!txn.errors.empty()) Rollback(txn);
    // The move is written out because a member of a local is not moved on return by itself.
    return std::move(txn.errors);
}

// Templates go first, newest to oldest, and assets after them, since handles in the trees may
// point at those assets.
void AssetDatabase::Rollback(Transaction& txn) {
    for (auto it = txn.newTemplates.rbegin(); it != txn.newTemplates.rend(); ++it) {
        auto found = _templateRoots.find(*it);
        if (found == _templateRoots.end()) continue;
        SceneObject* root = found->second;
        // The cache entry goes before the tree is destroyed, so FindTemplate cannot hand out a
        // root that is being torn down.
        _templateRoots.erase(found);
        _templates.DestroyImmediate(*root);
    }
    for (const auto& path : txn.newAssets) _assets.erase(path);
}

void AssetDatabase::AddError(const std::string& file, const std::string& pointer, const std::string& reason) {
    _txn->errors.push_back({file, pointer, reason});
}

// Adds an entry at the place that refers to a broken file, with the broken file's name as its last
// field. The entry is an error in its own right: Obtain compares error counts, so it makes the
// referring file fail too, and so on up to the file the load began with.
void AssetDatabase::Chain(const Referrer& from, const std::string& path, const char* what) {
    // A top-level load names the file itself; a reference also says where it was written.
    if (from.pointer.empty() && from.file == _root.Display(path)) return;
    _txn->errors.push_back(
        {from.file, from.pointer, std::string(what) + " '" + path + "' has errors", _root.Display(path)});
}

LoadResult<Asset*> AssetDatabase::LoadAsset(const std::string& path) {
    // The predicate accepts any asset, so the mismatch message that would use the type is not
    // reached from here.
    return LoadAssetOfKind(path, typeid(Asset), [](Asset*) { return true; });
}

LoadResult<Asset*> AssetDatabase::LoadAssetOfKind(const std::string& path, const std::type_info& type,
                                                  const std::function<bool(Asset*)>& fits) {
    LoadResult<Asset*> result;
    const std::string file = _root.Display(path);
    result.errors = InTransaction(file, [&] {
        // The file is given as its own referrer with an empty pointer. That is the form Chain
        // recognises as a top-level load, so it adds no second entry.
        Asset* asset = Obtain(path, {file, ""}, Want::Asset).asset;
        // A wrong kind counts as an error of the load, so an asset built just now is rolled back,
        // while one cached earlier stays cached.
        if (asset && !fits(asset)) {
            AddError(file, "",
                     "'" + path + "' is " + AOrAn(asset->TypeName()) + ", not " + AOrAn(_registry.NameOf(type)));
            return;
        }
        result.value = asset;
    });
    // Rollback has already dropped what this load built, so no pointer may leave together with
    // errors.
    if (!result.errors.empty()) result.value = nullptr;
    return result;
}

LoadResult<SceneObject*> AssetDatabase::LoadTemplate(const std::string& path) {
    LoadResult<SceneObject*> result;
    const std::string file = _root.Display(path);
    result.errors = InTransaction(file, [&] { result.value = Obtain(path, {file, ""}, Want::Template).root; });
    if (!result.errors.empty()) result.value = nullptr;
    return result;
}

LoadResult<std::vector<SceneObject*>> AssetDatabase::LoadScene(Scene& scene, const std::string& path) {
    LoadResult<std::vector<SceneObject*>> result;
    const std::string file = _root.Display(path);
    std::vector<SceneObject*> roots;
    // Runs parallel to roots: index i in both is the same object, which is why the two are pushed
    // together below.
    std::vector<bool> authoredActive;
    // The components are prepared once the file's fields are read, not as they are made with
    // their kinds' defaults (a button's calls, a pool's size come from the file).
    struct PreparationHold {
        Scene& scene;
        explicit PreparationHold(Scene& s) : scene(s) { scene.HoldPreparation(); }
        ~PreparationHold() { scene.ReleasePreparation(); }
    };
    // Optional so the hold can end early on success, while the failure path and an exception still
    // release it through the destructor. It is built in place because a temporary would release
    // the hold again when it was destroyed.
    std::optional<PreparationHold> hold(std::in_place, scene);
    result.errors = InTransaction(file, [&] {
        auto doc = ReadDocument(path, {file, ""}, "scene");
        if (!doc) return;
        FileSite site(*this, file);
        CheckKeys(*doc, SCENE_FILE_KEYS, "", site);
        auto list = doc->find("scene");
        if (list == doc->end()) return site.Error("", "expected a \"scene\" array of root objects");
        if (!list->is_array()) return site.Error("/scene", "expected an array of root objects, got " + Shown(*list));
        site.sceneRoots = &roots;
        std::vector<PendingFields> pending;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string pointer = JsonPointer::Append("/scene", i);
            bool active = true;
            // Roots are held inactive while the tree is built, so no component runs yet.
            SceneObject* root = CreateObject(scene, (*list)[i], pointer, nullptr, true, site, &active);
            // The error is already recorded. The loop carries on so the other roots' problems are
            // reported in the same load.
            if (!root) continue;
            // Listed before it is filled, so a throw from FillObject still leaves the root where
            // the cleanup below finds it.
            roots.push_back(root);
            authoredActive.push_back(active);
            FillObject(*root, (*list)[i], pointer, site, pending);
        }
        // Must happen inside this lambda: the pending entries point into the parsed document,
        // which goes away when the lambda ends.
        ApplyPending(site, pending);
    });
    if (!result.errors.empty()) {
        // Never activated, so no component hears anything of this.
        for (SceneObject* root : roots) scene.DestroyImmediate(*root);
        // The hold is still in place here, so the roots are destroyed before preparation is
        // released.
        return result;
    }
    // Ended by hand, with the fields read and the roots still off, ahead of the first SetActive.
    hold.reset();
    // A creation step may destroy other roots; handles notice.
    std::vector<Handle<SceneObject>> live(roots.begin(), roots.end());
    // Roots written as inactive are left off. Each handle is tested just before use, because
    // switching on an earlier root can destroy a later one.
    for (size_t i = 0; i < live.size(); ++i)
        if (authoredActive[i] && live[i]) live[i]->SetActive(true);
    // Survivors only, including those authored inactive, so the result can be shorter than the
    // file's list.
    for (auto& h : live)
        if (h) result.value.push_back(h.Get());
    return result;
}

// Reads the cache and loads nothing. BuildAsset caches an asset before reading its fields, so a
// call made during a load can return one that is not filled in yet.
Asset* AssetDatabase::FindAsset(const std::string& path) const {
    auto it = _assets.find(path);
    return it == _assets.end() ? nullptr : it->second.get();
}

SceneObject* AssetDatabase::FindTemplate(const std::string& path) const {
    auto it = _templateRoots.find(path);
    return it == _templateRoots.end() ? nullptr : it->second;
}

// ---- files ----

std::unique_ptr<json> AssetDatabase::ReadDocument(const std::string& path, const Referrer& from, const char* what) {
    fs::path file;
    std::string reason;
    // A refused or missing path is charged to whoever wrote it. It is not put in `failed`, so each
    // reference to a missing file gets its own report, while trouble inside a file that was found
    // is reported once for the file and chained to its referrers.
    switch (_root.Locate(path, file, reason)) {
    case ContentRoot::Status::Refused: AddError(from.file, from.pointer, reason); return nullptr;
    case ContentRoot::Status::Missing:
        AddError(from.file, from.pointer,
                 std::string("no ") + what + " '" + path + "'" + DidYouMean(path, _root.AllReferences()));
        return nullptr;
    case ContentRoot::Status::Found: break;
    }
    const std::string display = _root.Display(path);
    // Records the reason against the file itself, marks the path so later references in this load
    // do not read it again, then adds the referrer's entry. It returns nullptr so callers can
    // report and leave in one statement.
    auto fail = [&](const std::string& why) {
        AddError(display, "", why);
        _txn->failed.insert(path);
        Chain(from, path, what);
        return nullptr;
    };
    std::error_code ec;
    // A size that cannot be read is not an error here; opening the file decides.
    if (auto size = fs::file_size(file, ec); !ec && size > MAX_FILE_BYTES)
        return fail("is larger than the " + std::to_string(MAX_FILE_BYTES >> 20) + " MB a content file may hold");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::stringstream text;
    text << in.rdbuf(); // an empty file inserts nothing and sets failbit: not a read error
    if (in.bad()) return fail("cannot be read");
    // Whitespace alone counts as empty, which gives a plainer message than the parser would.
    if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) return fail("the file is empty");
    std::unique_ptr<json> doc;
    try {
        doc = std::make_unique<json>(json::parse(text.str()));
    } catch (const json::exception& e) {
        return fail("bad JSON: " + WithoutExceptionTag(e.what()));
    }
    // Callers look up top-level keys by name, so an array or a bare value is turned away here.
    if (!doc->is_object()) return fail("expected a JSON object at the top, got " + Shown(*doc));
    return doc;
}

// The one route to a file's content, for top-level loads and references alike: cache first, then
// read, check what sort of file it is, and build. It gives back an empty result after recording an
// error, and a result with one pointer set otherwise.
AssetDatabase::Obtained AssetDatabase::Obtain(const std::string& path, const Referrer& from, Want want) {
    const std::string quoted = "'" + path + "'";
    const char* wanted = want == Want::Asset ? "asset" : want == Want::Template ? "template" : "asset or template";
    // The hit may be an asset whose fields are still being read. That is what ends a loop: A names
    // B, B names A, and A is found here instead of being built again.
    if (auto it = _assets.find(path); it != _assets.end()) {
        // A failed asset stays in the cache until Rollback, so `failed` has to be tested before it
        // is served. The comma form here and below reports first, then returns the empty value.
        if (_txn->failed.count(path)) return Chain(from, path, "asset"), Obtained{};
        if (want == Want::Template)
            return AddError(from.file, from.pointer, quoted + " is an asset, not a template"), Obtained{};
        return {it->second.get(), nullptr};
    }
    // This can also be a template still under construction. A plain reference to it is fine;
    // copying it is what InstanceSource prevents.
    if (auto it = _templateRoots.find(path); it != _templateRoots.end()) {
        if (_txn->failed.count(path)) return Chain(from, path, "template"), Obtained{};
        if (want == Want::Asset)
            return AddError(from.file, from.pointer, quoted + " is a template, not an asset"), Obtained{};
        return {nullptr, it->second};
    }
    // Catches files that failed before anything was cached, such as bad JSON, which are in neither
    // map.
    if (_txn->failed.count(path)) return Chain(from, path, wanted), Obtained{};

    auto doc = ReadDocument(path, from, wanted);
    if (!doc) return {};
    const bool isAsset = doc->contains("asset"), isTemplate = doc->contains("template"),
               isScene = doc->contains("scene");
    // With both "asset" and "template" the sum is 2, with none of the three it is 0; both are
    // refused.
    if (int(isAsset) + int(isTemplate) + int(isScene) != 1) {
        AddError(_root.Display(path), "", "expected exactly one of \"asset\", \"template\" or \"scene\" at the top");
        _txn->failed.insert(path);
        Chain(from, path, wanted);
        return {};
    }
    // A mismatch between the file and what was wanted is the referrer's mistake. The path is not
    // marked failed, so another reference in this load may still use it correctly, and nothing is
    // built for the wrong one.
    if (isScene) return AddError(from.file, from.pointer, quoted + " is a scene, not " + AOrAn(wanted)), Obtained{};
    if (isAsset && want == Want::Template)
        return AddError(from.file, from.pointer, quoted + " is an asset, not a template"), Obtained{};
    if (isTemplate && want == Want::Asset)
        return AddError(from.file, from.pointer, quoted + " is a template, not an asset"), Obtained{};

    // Success is judged by the error count, not by the returned pointer: both builders hand back
    // an object even when its fields had errors. The count also takes in errors from files loaded
    // on the way, so a broken dependency fails this file as well.
    const size_t before = _txn->errors.size();
    Obtained out;
    if (isAsset) out.asset = BuildAsset(path, *doc);
    else out.root = BuildTemplate(path, *doc);
    if (_txn->errors.size() != before) {
        _txn->failed.insert(path);
        Chain(from, path, isAsset ? "asset" : "template");
        return {};
    }
    return out;
}

// Returns null only before the asset is cached. Later problems are left in the error list for
// Obtain to notice.
Asset* AssetDatabase::BuildAsset(const std::string& path, const json& doc) {
    FileSite site(*this, _root.Display(path));
    CheckKeys(doc, ASSET_FILE_KEYS, "", site);
    const json& kind = doc.at("asset");
    if (!kind.is_string()) return site.Error("/asset", "expected the asset kind's name, got " + Shown(kind)), nullptr;
    const std::string name = kind.get<std::string>();
    std::shared_ptr<Asset> asset;
    // An exception from the kind's creation becomes an error at "/asset", so the rest of the load
    // goes on collecting problems.
    try {
        asset = _registry.CreateAsset(name);
    } catch (const std::exception& e) {
        return site.Error("/asset", "making " + AOrAn(name) + " failed: " + e.what()), nullptr;
    }
    if (!asset)
        return site.Error("/asset", "unknown asset kind '" + name + "'" + DidYouMean(name, _registry.AssetKinds())),
               nullptr;
    asset->SetPath(path);
    // "channels/win" is named "win". Without a slash rfind gives npos, and npos + 1 wraps to 0, so
    // the whole path becomes the name.
    asset->SetName(path.substr(path.rfind('/') + 1));
    // Cached before its fields are read, so assets that refer to each other find one another.
    _assets[path] = asset;
    // Recorded straight after caching, so a failure while reading the fields can still be undone.
    _txn->newAssets.push_back(path);
    if (auto fields = doc.find("fields"); fields != doc.end()) {
        try {
            FieldReader(site).Apply(*asset, *fields, "/fields", name);
            site.RunChecks();
        } catch (const std::exception& e) {
            site.Error("/fields", std::string("reading the fields failed: ") + e.what());
        }
    }
    return asset.get();
}

SceneObject* AssetDatabase::BuildTemplate(const std::string& path, const json& doc) {
    // Popped on every way out, including a failure caught further up while fields are read.
    _txn->building.push_back(path);
    // A nested build pushes and pops its own path within this one, so the last entry is this
    // template's again when the destructor runs.
    struct Building {
        std::vector<std::string>& stack;
        ~Building() { stack.pop_back(); }
    } building{_txn->building};
    FileSite site(*this, _root.Display(path));
    CheckKeys(doc, TEMPLATE_FILE_KEYS, "", site);
    const json& tree = doc.at("template");
    // The tree is made in the template scene with its authored active state; holding objects off
    // is for live scene roots.
    SceneObject* root = CreateObject(_templates, tree, "/template", nullptr, false, site, nullptr);
    if (!root) return nullptr;
    // Cached (and so rolled back on failure) before anything below it is built.
    _templateRoots[path] = root;
    _txn->newTemplates.push_back(path);
    site.templateRoot = root;
    std::vector<PendingFields> pending;
    FillObject(*root, tree, "/template", site, pending);
    // The path is still on the building stack here. If a field refers to a second template and
    // that one instances this one, InstanceSource sees it and reports the cycle.
    ApplyPending(site, pending);
    return root;
}

// ---- objects ----

SceneObject* AssetDatabase::CreateObject(Scene& scene, const json& j, const std::string& pointer, SceneObject* parent,
                                         bool holdInactive, FileSite& site, bool* authoredActive) {
    // This is the one case that gives null. A bad name or "active" is recorded and the object is
    // still made, so what lies beneath it gets checked too.
    if (!j.is_object()) return site.Error(pointer, "expected an object, got " + Shown(j)), nullptr;
    CheckKeys(j, OBJECT_KEYS, pointer, site);
    std::string name;
    auto n = j.find("name");
    if (n == j.end()) site.Error(pointer, "an object needs a \"name\"");
    else if (!n->is_string()) site.Error(JsonPointer::Append(pointer, "name"), "expected a string, got " + Shown(*n));
    else name = n->get<std::string>();
    // Empty means the file did not say, which differs from true: an instance then follows its
    // template's root.
    std::optional<bool> active;
    if (auto a = j.find("active"); a != j.end()) {
        bool value = true;
        if (FieldReader(site).Read(*a, JsonPointer::Append(pointer, "active"), value)) active = value;
    }

    auto instance = j.find("instance");
    if (instance == j.end()) {
        if (j.contains("overrides"))
            site.Error(JsonPointer::Append(pointer, "overrides"), "overrides need an \"instance\" to apply to");
        // For a root that is held off, this is how the authored state reaches LoadScene, which
        // applies it at the end.
        if (authoredActive) *authoredActive = active.value_or(true);
        return &scene.CreateObject(name, parent, holdInactive ? false : active.value_or(true));
    }
    SceneObject* source = InstanceSource(*instance, JsonPointer::Append(pointer, "instance"), site);
    if (!source) {
        SceneObject& empty = scene.CreateObject(name, parent, holdInactive ? false : active.value_or(true));
        site.brokenInstances.insert(&empty);
        if (authoredActive) *authoredActive = active.value_or(true);
        return &empty;
    }
    SceneObject& copy = CopyInstance(scene, *source, parent, holdInactive);
    // Replaces the name copied from the template's root.
    copy.SetName(name);
    // Unless the file says otherwise, the instance is on or off as its template's root is.
    if (authoredActive) *authoredActive = active.value_or(source->ActiveSelf());
    if (active && !holdInactive) copy.SetActive(*active);
    return &copy;
}

SceneObject* AssetDatabase::InstanceSource(const json& j, const std::string& pointer, FileSite& site) {
    if (!j.is_string()) return site.Error(pointer, "expected a template's path, got " + Shown(j)), nullptr;
    const std::string path = j.get<std::string>();
    // A leading '#' names an object within the same file, and instances are made from whole
    // template files.
    if (path.empty() || path[0] == '#')
        return site.Error(pointer, "an instance names a template file (\"templates/hoop\"), not '" + path + "'"),
               nullptr;
    const auto& stack = _txn->building;
    // The stack holds templates under construction. With 64 on it the next instance is refused,
    // even one already cached, which also bounds the recursion through Obtain and BuildTemplate.
    if (stack.size() >= MAX_DEPTH)
        return site.Error(pointer, "templates instance each other more than " + std::to_string(MAX_DEPTH) + " deep"),
               nullptr;
    // If a instances b and b instances a, the stack is a, b when a is asked for again, and the
    // message reads "a -> b -> a". It starts at the repeated path, so outer templates that are not
    // part of the loop are left out.
    if (auto at = std::find(stack.begin(), stack.end(), path); at != stack.end()) {
        std::string chain;
        for (auto it = at; it != stack.end(); ++it) chain += *it + " -> ";
        return site.Error(pointer, "instancing '" + path + "' here makes a cycle: " + chain + path), nullptr;
    }
    // Loaded the way LoadTemplate loads it, inside this load: a failure here undoes that too.
    return Obtain(path, {site.file, pointer}, Want::Template).root;
}

SceneObject& AssetDatabase::CopyInstance(Scene& scene, const SceneObject& source, SceneObject* parent,
                                         bool holdInactive) {
    // LoadScene asks for the hold on its roots; children and template parts are copied straight to
    // their place.
    if (!holdInactive) return scene.Instantiate(source, parent);
    // A copy made straight at the top of a live scene would switch on at once and run its
    // components before the file is even checked. It is made under a holder that is off and
    // lifted out switched off; the scene load switches it on with the other roots.
    SceneObject& holder = scene.CreateObject("", nullptr, false);
    try {
        SceneObject& copy = scene.Instantiate(source, &holder);
        // Switched off while the holder still keeps it inactive. Lifting it out first would make
        // it active at the top of the scene.
        copy.SetActive(false);
        copy.SetParent(nullptr, false);
        // The copy has already left the holder, so it is not destroyed with it.
        scene.DestroyImmediate(holder);
        return copy;
    } catch (...) {
        // Takes along a copy that is still under the holder.
        scene.DestroyImmediate(holder);
        throw;
    }
}

namespace {
// Counts the object itself: a root has depth 1. Height below counts the same way, a leaf being 1.
size_t Depth(const SceneObject& o) {
    size_t d = 1;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}
// Only ever asked of trees already within the bound, so the recursion is shallow.
size_t Height(const SceneObject& o) {
    size_t h = 0;
    for (const SceneObject* c : o.Children()) h = std::max(h, Height(*c));
    return h + 1;
}
} // namespace

void AssetDatabase::FillObject(SceneObject& o, const json& j, const std::string& pointer, FileSite& site,
                               std::vector<PendingFields>& pending) {
    // Loading, copying and destroying a tree all walk it depth first: a tree nested thousands
    // deep would overflow the stack, so the depth is bounded (an instance counts with its copy).
    if (Depth(o) - 1 + Height(o) > MAX_DEPTH) {
        site.Error(pointer, "objects nest more than " + std::to_string(MAX_DEPTH) +
                                " deep here (templates, scenes and the instances in them)");
        return;
    }
    FieldReader reader(site);
    if (auto t = j.find("tag"); t != j.end()) {
        std::string tag;
        if (reader.Read(*t, JsonPointer::Append(pointer, "tag"), tag)) o.SetTag(tag);
    }
    if (auto l = j.find("layer"); l != j.end()) ReadLayer(o, *l, JsonPointer::Append(pointer, "layer"), site);

    // Placement is local to the parent; rotation is Euler degrees (z, then x, then y).
    auto readVec3 = [&](const char* key, auto apply) {
        // A key that is absent leaves the transform alone, so an instance keeps the placement
        // copied from its template's root.
        auto it = j.find(key);
        if (it == j.end()) return;
        const std::string p = JsonPointer::Append(pointer, key);
        if (!it->is_array()) return site.Error(p, "expected an array of 3 numbers, got " + Shown(*it));
        glm::vec3 v;
        if (!reader.Read(*it, p, v)) return;
        // Physics and the camera lose their precision far out, and nothing authored needs it.
        for (int i = 0; i < 3; ++i)
            if (!(std::abs(v[i]) <= WORLD_BOUND))
                return site.Error(JsonPointer::Append(p, std::to_string(i)),
                                  (*it)[static_cast<size_t>(i)].dump() + " is beyond the world's bound of " +
                                      FloatText::Shortest(WORLD_BOUND) + " either way");
        apply(v);
    };
    readVec3("position", [&](const glm::vec3& v) { o.GetTransform().SetLocalPosition(v); });
    readVec3("rotation", [&](const glm::vec3& v) { o.GetTransform().SetLocalRotation(MathX::Euler(v)); });
    readVec3("scale", [&](const glm::vec3& v) { o.GetTransform().SetLocalScale(v); });

    if (auto c = j.find("components"); c != j.end()) {
        const std::string p = JsonPointer::Append(pointer, "components");
        if (!c->is_array()) site.Error(p, "expected an array of components, got " + Shown(*c));
        else
            for (size_t i = 0; i < c->size(); ++i) BuildComponent(o, (*c)[i], JsonPointer::Append(p, i), site, pending);
    }
    if (auto c = j.find("children"); c != j.end()) {
        const std::string p = JsonPointer::Append(pointer, "children");
        if (!c->is_array()) {
            site.Error(p, "expected an array of objects, got " + Shown(*c));
        } else {
            // A child is filled with its whole subtree before the next sibling is made. Children
            // are not held off: under a scene root that is off they can carry their authored state
            // without running.
            for (size_t i = 0; i < c->size(); ++i) {
                const std::string cp = JsonPointer::Append(p, i);
                if (SceneObject* child = CreateObject(o.GetScene(), (*c)[i], cp, &o, false, site, nullptr))
                    FillObject(*child, (*c)[i], cp, site, pending);
            }
        }
    }
    // Last, so an override's fields land after the instance's own and after added components'.
    if (auto ov = j.find("overrides"); ov != j.end() && j.contains("instance"))
        ReadOverrides(o, *ov, JsonPointer::Append(pointer, "overrides"), site, pending);
}

// Checks the form of each override, finds its component in the copied tree and queues the fields.
// A bad entry is skipped so the ones after it are still checked.
void AssetDatabase::ReadOverrides(SceneObject& instance, const json& j, const std::string& pointer, FileSite& site,
                                  std::vector<PendingFields>& pending) {
    if (!j.is_array()) return site.Error(pointer, "expected an array of overrides, got " + Shown(j));
    const bool broken = site.brokenInstances.count(&instance) != 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string op = JsonPointer::Append(pointer, i);
        const json& o = j[i];
        if (!o.is_object()) {
            site.Error(op, "expected an override object, got " + Shown(o));
            continue;
        }
        CheckKeys(o, OVERRIDE_KEYS, op, site);
        auto path = o.find("path");
        auto fields = o.find("fields");
        if (path == o.end()) site.Error(op, "an override needs a \"path\" (\"#Ring:BoxCollider\")");
        if (fields == o.end()) site.Error(op, "an override needs \"fields\"");
        if (path == o.end() || fields == o.end()) continue;
        const std::string pp = JsonPointer::Append(op, "path");
        if (!path->is_string()) {
            site.Error(pp, "expected a \"#Object/Path:Kind\" string, got " + Shown(*path));
            continue;
        }
        const std::string text = path->get<std::string>();
        // In "#Ring:BoxCollider" the colon is at 5, so the object path is the 4 characters from 1,
        // "Ring", and the kind is the rest from 6. "#Ring:" has nothing after the colon and is
        // refused.
        const size_t colon = text.rfind(':');
        if (text.empty() || text[0] != '#' || colon == std::string::npos || colon + 1 == text.size()) {
            site.Error(pp, "expected \"#Object/Path:Kind\" inside the instance, got '" + text + "'");
            continue;
        }
        if (broken) continue; // the instance itself is already reported
        const std::string objectPath = text.substr(1, colon - 1), kind = text.substr(colon + 1);
        // Walk sets this when the path leads into a broken instance, which has had its own error.
        bool quiet = false;
        SceneObject* target = ReferenceResolver::Walk(instance, objectPath, site.brokenInstances, quiet);
        if (!target) {
            if (!quiet) site.Error(pp, "no object '" + objectPath + "' in this instance");
            continue;
        }
        // With two components of the same kind on the object, the first one is taken.
        auto found = std::find_if(target->Components().begin(), target->Components().end(),
                                  [&](const auto& c) { return kind == c->TypeName(); });
        if (found == target->Components().end()) {
            site.Error(pp, "'#" + objectPath + "' has no " + kind + " component");
            continue;
        }
        // Read with the other fields once the file is built, so its references may point anywhere in it.
        pending.push_back({found->get(), &*fields, JsonPointer::Append(op, "fields")});
    }
}

// Takes a number or a name and checks both against 0..31, so SetLayer is reached with a valid
// layer only.
void AssetDatabase::ReadLayer(SceneObject& o, const json& j, const std::string& pointer, FileSite& site) {
    int layer = -1;
    if (j.is_number()) {
        if (!FieldReader(site).Read(j, pointer, layer)) return;
        if (layer < 0 || layer > 31) return site.Error(pointer, "layer " + std::to_string(layer) + " is outside 0..31");
    } else if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // Without a lookup the result is -1, which falls into the same range error as an unknown
        // name.
        layer = _layers ? _layers(name) : -1;
        if (layer < 0 || layer > 31)
            return site.Error(pointer,
                              "unknown layer '" + name + "'" + (_layers ? "" : " (no layer names were given)"));
    } else {
        return site.Error(pointer, "expected a layer number or name, got " + Shown(j));
    }
    o.SetLayer(layer);
}

// Makes and attaches the component but only queues its fields. Any early return leaves the object
// without it, and the error fails the load.
void AssetDatabase::BuildComponent(SceneObject& o, const json& j, const std::string& pointer, FileSite& site,
                                   std::vector<PendingFields>& pending) {
    if (!j.is_object()) return site.Error(pointer, "expected a component object, got " + Shown(j));
    CheckKeys(j, COMPONENT_KEYS, pointer, site);
    auto kind = j.find("kind");
    if (kind == j.end()) return site.Error(pointer, "a component needs a \"kind\"");
    const std::string kindPointer = JsonPointer::Append(pointer, "kind");
    if (!kind->is_string()) return site.Error(kindPointer, "expected a component kind's name, got " + Shown(*kind));
    const std::string name = kind->get<std::string>();
    std::unique_ptr<Component> component;
    try {
        component = _registry.CreateComponent(name);
    } catch (const std::exception& e) {
        return site.Error(kindPointer, "making " + AOrAn(name) + " failed: " + e.what());
    }
    if (!component)
        return site.Error(kindPointer,
                          "unknown component kind '" + name + "'" + DidYouMean(name, _registry.ComponentKinds()));
    // Set before attaching, so the component joins the object with its authored state.
    if (auto e = j.find("enabled"); e != j.end()) {
        bool enabled = true;
        if (FieldReader(site).Read(*e, JsonPointer::Append(pointer, "enabled"), enabled))
            component->SetEnabled(enabled);
    }
    // Ownership passes to the object here; the reference returned is what the queued fields are
    // later applied to.
    Component& attached = o.AddComponent(std::move(component));
    // Fields wait until the whole file is built, so "#Path" references can point anywhere in it.
    if (auto f = j.find("fields"); f != j.end())
        pending.push_back({&attached, &*f, JsonPointer::Append(pointer, "fields")});
}

// Entries are applied in the order they were queued, and a later write to the same field wins,
// which is how an override lands over fields set earlier. The entries hold pointers into the
// document and the tree, so both must still exist.
void AssetDatabase::ApplyPending(FileSite& site, const std::vector<PendingFields>& pending) {
    for (const auto& p : pending) {
        // One try per entry: a throw costs that component's remaining fields, and the others are
        // still read.
        try {
            FieldReader(site).Apply(*p.component, *p.fields, p.pointer, p.component->TypeName());
        } catch (const std::exception& e) {
            site.Error(p.pointer, std::string("reading the fields failed: ") + e.what());
        }
    }
    try {
        // After the last entry, so a check sees the components with their fields filled in.
        site.RunChecks();
    } catch (const std::exception& e) {
        site.Error("", std::string("checking the authored calls failed: ") + e.what());
    }
}

} // namespace engine
