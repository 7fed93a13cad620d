#include "engine/core/Binding.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/NearestName.h"

namespace engine {

bool AuthoredArgs::Read(const nlohmann::json& json, std::string& error) {
    if (!json.is_array()) {
        error = "expected an array of arguments (numbers, strings, booleans), got " + json.dump();
        return false;
    }
    std::vector<OperationArg> read;
    for (size_t i = 0; i < json.size(); ++i) {
        const auto& v = json[i];
        if (v.is_boolean()) read.emplace_back(v.get<bool>());
        else if (v.is_string()) read.emplace_back(v.get<std::string>());
        else if (v.is_number()) {
            double d = v.get<double>();
            if (!std::isfinite(float(d))) {
                error = "argument " + std::to_string(i + 1) + " (" + v.dump() + ") is out of range for a float";
                return false;
            }
            read.emplace_back(float(d));
        } else {
            error = "argument " + std::to_string(i + 1) + " must be a number, a string or a boolean, got " + v.dump();
            return false;
        }
    }
    values = std::move(read);
    return true;
}

void AuthoredArgs::Write(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const auto& v : values) {
        if (auto* b = std::get_if<bool>(&v)) out.push_back(*b);
        else if (auto* i = std::get_if<int>(&v)) out.push_back(*i);
        else if (auto* f = std::get_if<float>(&v)) out.push_back(*f);
        else if (auto* s = std::get_if<std::string>(&v)) out.push_back(*s);
        else out.push_back(nullptr);
    }
}

OperationArg Binding::Argument() const {
    switch (kind) {
    case 1: return intArg;
    case 2: return floatArg;
    case 3: return boolArg;
    case 4: return stringArg;
    default: return std::monostate{};
    }
}

std::vector<OperationArg> Binding::Arguments() const {
    if (!args.values.empty() || kind == 0) return args.values;
    return {Argument()};
}

std::string Binding::Refusal(const Component& target, const std::string& operation,
                             const std::vector<OperationArg>& args, bool hasObject) {
    const auto* entry = const_cast<Component&>(target).Operations().Find(operation);
    if (!entry) {
        std::vector<std::string> names;
        for (const auto& e : const_cast<Component&>(target).Operations().Entries()) names.push_back(e.name);
        return std::string(target.TypeName()) + " has no operation '" + operation + "'" + DidYouMean(operation, names);
    }
    return entry->Refusal(args, hasObject);
}

void Binding::Call() const {
    Component& c = *target;
    const auto* entry = c.Operations().Find(operation);
    if (!entry) throw Failure(std::string(c.TypeName()) + " has no operation '" + operation + "'");
    if (!args.values.empty() || kind == 0) return entry->CallAuthored(args.values, object.Get());
    // The one-argument form, through a list kept for it.
    _oneArgument.assign(1, Argument());
    entry->CallAuthored(_oneArgument, object.Get());
}

std::string Binding::Check(const ComponentMaker&, std::string& subPointer) const {
    Component* c = target.Get();
    if (!c) return {}; // an unset target is the content's choice; calling it fails and is logged
    std::string reason = Refusal(*c, operation, Arguments(), object != nullptr);
    if (reason.empty()) return {};
    subPointer = reason.find("has no operation") != std::string::npos ? "/operation" : "/args";
    return reason;
}

} // namespace engine
