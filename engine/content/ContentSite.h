#pragma once
// The file a FieldReader is reading: where its problems go and how references written in it
// are resolved (objects inside the same file, other assets and templates).
#include <string>

#include "engine/core/Fields.h"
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
};

} // namespace engine
