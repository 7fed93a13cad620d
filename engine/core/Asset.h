#pragma once
// A data asset: an authored data file (tuning values, channels, level lists) that components
// share by reference. Assets live for the whole run and outlive every scene object.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/core/FieldInterfaces.h"

namespace engine {

class Asset : public EngineObject {
public:
    virtual const char* TypeName() const = 0;
    virtual void VisitFields(FieldVisitor&) {}
    // Rewrites an older form of this loaded asset's fields, as written in its file, in the
    // current one that means the same; kinds with no older form of their own leave them alone.
    // (Enum names and renamed fields are rewritten for every kind from their declarations.)
    virtual void UpgradeFields(nlohmann::ordered_json& fields, UpgradeNotes& notes) const {}
    // The asset's path inside the data folder, empty for assets made in code.
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

} // namespace engine

#define HH_ASSET(T)                                              \
public:                                                          \
    static constexpr const char* StaticTypeName() { return #T; } \
    const char* TypeName() const override { return #T; }
