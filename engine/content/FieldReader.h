#pragma once
// Applies authored JSON values to whatever lists its fields through VisitFields (components,
// assets, nested structs). Field names are collected first, so a misspelt name is an error
// rather than a value silently dropped; every wrong value is reported and reading goes on.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentSite.h"
#include "engine/core/Fields.h"

namespace engine {

class FieldReader {
public:
    using Visit = std::function<void(FieldVisitor&)>;

    explicit FieldReader(ContentSite& site) : _site(site) {}

    // Applies an object of named values ("fields": {...}); owner names the kind for messages.
    // Returns false when anything was reported.
    bool ApplyFields(const Visit& visit, const nlohmann::json& fields, const std::string& pointer,
                     const std::string& owner = "");
    template <class T>
    bool Apply(T& target, const nlohmann::json& fields, const std::string& pointer, const std::string& owner = "") {
        return ApplyFields([&](FieldVisitor& v) { target.VisitFields(v); }, fields, pointer, owner);
    }

    // Reads one value of any field kind (the object placement uses it for position and the like).
    template <class T>
    bool Read(const nlohmann::json& value, const std::string& pointer, T& out) {
        return ReadOne([&](FieldVisitor& v) { v("", out); }, value, pointer);
    }
    bool ReadOne(const Visit& visitOne, const nlohmann::json& value, const std::string& pointer);

private:
    ContentSite& _site;
};

} // namespace engine
