#pragma once
// Rewrites one content file in the current form: enum values by name instead of number, fields
// under their current name instead of a former one (both from the fields' own declarations),
// and a kind's own older forms in the newer form that means the same (Asset::UpgradeFields,
// a struct's UpgradeFields: a binding's one-argument form, a level list written twice). Only a
// file that loads cleanly is rewritten, only into forms that read back to the same content,
// and nothing is dropped that the game reads. The file is never written here: the caller
// decides where the text goes.
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

class ContentUpgrade {
public:
    ContentUpgrade(AssetDatabase& db, const TypeRegistry& registry) : _db(db), _registry(registry) {}

    struct Result {
        std::vector<ContentError> errors; // the file does not load cleanly: nothing rewritten
        std::vector<std::string> changes; // "/pointer: what", in file order
        std::string text;                 // the file in the current form; as it was when nothing changed
        bool Changed() const { return !changes.empty(); }
    };
    // `ref` is a reference inside the data folder ("templates/hoop"), located as every other is.
    Result Upgrade(const std::string& ref);

private:
    AssetDatabase& _db;
    const TypeRegistry& _registry;
};

} // namespace engine
