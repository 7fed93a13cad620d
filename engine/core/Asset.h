#pragma once
// A data asset: an authored data file (tuning values, channels, level lists) that components
// share by reference. Assets live for the whole run and outlive every scene object.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/core/Fields.h"

namespace engine {

class Asset : public EngineObject {
public:
    virtual const char* TypeName() const = 0;
    virtual void VisitFields(FieldVisitor&) {}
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
