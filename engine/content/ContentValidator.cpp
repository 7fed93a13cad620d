/*
 * Loads content through an asset database and gathers the problems found. Each file is first
 * peeked at, which decides between building it into a scratch scene and obtaining it as an asset
 * or template inside a transaction. The static entry point runs the same check on a database that
 * lives only for the call.
 */
#include "engine/content/ContentValidator.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

std::vector<ContentError> ContentValidator::ValidateAll() {
    std::vector<ContentError> all;
    // One broken file can be reached through several references, so errors equal in file, pointer
    // and reason are kept once.
    auto keep = [&](std::vector<ContentError> found) {
        for (auto& e : found)
            if (std::find(all.begin(), all.end(), e) == all.end()) all.push_back(std::move(e));
    };
    if (!_db._root.Exists()) {
        all.push_back({_db._root.Path().string(), "", "the data folder does not exist"});
        return all;
    }
    for (const std::string& ref : _db._root.AllReferences()) keep(ValidateFile(ref));
    return all;
}

std::vector<ContentError> ContentValidator::ValidateFile(const std::string& ref) {
    const std::string file = _db._root.Display(ref);
    fs::path path;
    std::string reason;
    bool isScene = false;
    std::error_code ec;
    if (_db._root.Locate(ref, path, reason) == ContentRoot::Status::Found &&
        fs::file_size(path, ec) <= AssetDatabase::MAX_FILE_BYTES) {
        std::ifstream in(path, std::ios::binary);
        // With exceptions off, malformed JSON yields a discarded value, which is not an object; it
        // therefore takes the transaction path below, as missing and oversized files do.
        json peek = json::parse(in, nullptr, false);
        isScene = peek.is_object() && peek.contains("scene");
    }
    if (isScene) {
        // Built where nothing runs: validation must not start the game's components.
        Scene scratch(Scene::Kind::Templates);
        return _db.LoadScene(scratch, ref).errors;
    }
    return _db.InTransaction(file, [&] { _db.Obtain(ref, {file, ""}, ReferenceResolver::Want::Either); });
}

std::vector<ContentError> ContentValidator::Validate(const fs::path& dataRoot, const TypeRegistry& registry,
                                                     AssetDatabase::LayerLookup layers) {
    AssetDatabase db(dataRoot, registry, std::move(layers));
    return ContentValidator(db).ValidateAll();
}

} // namespace engine
