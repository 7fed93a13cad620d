#pragma once
// What a header needs of authored fields to declare a kind without visiting its fields: the
// visitor's name, a value that reads and writes itself, a struct that checks itself, and where an
// upgrade reports. The visiting itself (Fields.h and its templates) is seen only by the sources
// that list fields, so an edit there rebuilds those and not every source that names a component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class FieldVisitor;

// A value that reads and writes itself as JSON.
class CustomField {
public:
    virtual ~CustomField() = default;
    // Returns false and fills error when the JSON does not describe a valid value.
    virtual bool Read(const nlohmann::json& json, std::string& error) = 0;
    virtual void Write(nlohmann::json& out) const = 0;
};

// An authored struct that can tell, once the whole file it is written in has been read (its
// references resolved), whether it makes sense: a binding naming an operation its target lacks.
class AuthoredCheck {
public:
    using ComponentMaker = std::function<std::unique_ptr<Component>(const std::string& kind)>;
    virtual ~AuthoredCheck() = default;
    // The reason it is wrong (empty when it is fine) and the pointer below the struct's own
    // where it is wrong ("/operation"). `make` makes a component of a kind content names (none
    // for an unknown kind).
    virtual std::string Check(const ComponentMaker& make, std::string& subPointer) const = 0;
};

// Where a rewrite of a file in the current form reports what it changed ("/pointer: what").
using UpgradeNotes = std::vector<std::string>;

} // namespace engine
