#pragma once
// Checks the whole data folder: loads every .json file under it (assets, templates, scenes)
// and returns every problem found, each once. Empty means the content is clean. Scenes are
// built into a template scene, so checking never starts the game's components.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

class ContentValidator {
public:
    // Checks through the database, which keeps what loaded cleanly.
    explicit ContentValidator(AssetDatabase& db) : _db(db) {}
    std::vector<ContentError> ValidateAll();
    // One file of the folder ("templates/hoop"), with whatever it refers to.
    std::vector<ContentError> ValidateFile(const std::string& ref);

    // A fresh database over the folder, checked and dropped.
    static std::vector<ContentError> Validate(const std::filesystem::path& dataRoot,
                                              const TypeRegistry& registry = TypeRegistry::Default(),
                                              AssetDatabase::LayerLookup layers = {});

private:
    AssetDatabase& _db;
};

} // namespace engine
