#pragma once
// The file a FieldReader is reading: where its problems go and how references written in it
// are resolved (objects inside the same file, other assets and templates).
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldInterfaces.h"
#include "engine/core/Handle.h"

namespace engine {

class ContentSite {
public:
    virtual ~ContentSite() = default;
    virtual void Error(const std::string& pointer, const std::string& reason) = 0;
    // Points the handle at what the text names; reports and returns false when it cannot.
    virtual bool ResolveReference(const std::string& text, HandleBase& handle, const std::string& pointer) = 0;
    // A struct that checks itself once the whole file has been read (see AuthoredCheck).
    virtual void CheckLater(const AuthoredCheck& check, const std::string& pointer) {}
    // A file named by a field (a sprite, a clip) must be in the data folder, reached without
    // leaving it; reports and returns false when it is not.
    virtual bool CheckDataFile(const std::string& path, const std::string& pointer) { return true; }
};

} // namespace engine
