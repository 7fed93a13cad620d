/*
 * Reads, upgrades, checks and performs an authored call of a named operation on a component.
 * Arguments come in two forms: the args list, or a single value picked by kind from four typed
 * fields; a filled args list wins. UpgradeFields rewrites the second form as the first in the
 * file's JSON, while Arguments and Call still accept both. Check and Call must pick arguments by
 * the same rule, or content would be checked against a different call from the one made.
 */
#include "engine/core/Binding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/NearestName.h"

namespace engine {

// UpgradeFields works on the raw JSON by these same names, so renaming an argument field here
// means changing it there too.
void Binding::VisitFields(FieldVisitor& v) {
    v("target", target);
    v("operation", operation);
    v("kind", kind);
    v("intArg", intArg);
    v("floatArg", floatArg);
    v("boolArg", boolArg);
    v("stringArg", stringArg);
    v("args", args);
    v("object", object);
}

// Gathers into a local list and moves it over at the end, so a failure leaves the earlier values
// in place. An empty array is valid and leaves the choice to kind.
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
            // A number such as 1e39 is finite as a double but becomes infinite as a float, so the
            // test is made after the conversion. Whole numbers are stored as floats too.
            if (!std::isfinite(float(d))) {
                // Arguments are counted from 1 in messages, so index 0 is "argument 1".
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

// Turns {"operation": "Add", "kind": 1, "intArg": 5} into {"operation": "Add", "args": [5]}.
// Fields that already have args, or whose kind is missing, not a whole number or outside 0 to 4,
// are left alone. Each early return comes before the first write, so a binding is either fully
// rewritten and noted or untouched.
void Binding::UpgradeFields(nlohmann::ordered_json& fields, const std::string& pointer, UpgradeNotes& notes) {
    static constexpr const char* ARGUMENTS[] = {"intArg", "floatArg", "boolArg", "stringArg"};
    if (!fields.is_object() || fields.contains("args")) return;
    auto kind = fields.find("kind");
    if (kind == fields.end() || !kind->is_number_integer()) return;
    const int picked = kind->get<int>();
    if (picked < 0 || picked > 4) return;
    nlohmann::ordered_json argument;
    // Kind k picks entry k - 1. Kind 0 picks none, so all four fields must be absent or at their
    // defaults.
    for (int k = 1; k <= 4; ++k) {
        auto it = fields.find(ARGUMENTS[k - 1]);
        if (k == picked) {
            // Left out, it is the field's default, as the one-argument form reads it.
            static const nlohmann::ordered_json DEFAULTS[] = {0, 0.0, false, ""};
            argument = it == fields.end() ? DEFAULTS[k - 1] : *it;
            continue;
        }
        if (it == fields.end()) continue;
        // A value kind does not pick is never passed, but one other than its default may be a
        // designer's unfinished change: the binding is left for them.
        const bool atDefault = (it->is_number() && it->get<double>() == 0.0) ||
                               (it->is_boolean() && !it->get<bool>()) ||
                               (it->is_string() && it->get<std::string>().empty());
        // For example, kind 1 with a floatArg of 2.5 stays in the old form.
        if (!atDefault) return;
    }
    nlohmann::ordered_json rewritten = nlohmann::ordered_json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Writing args where kind stood keeps the file's key order. For kind 0 the key just
        // disappears, since a call without arguments needs no list.
        if (it.key() == "kind") {
            if (picked != 0) rewritten["args"] = nlohmann::ordered_json::array({argument});
            continue;
        }
        if (std::find(std::begin(ARGUMENTS), std::end(ARGUMENTS), it.key()) != std::end(ARGUMENTS)) continue;
        rewritten[it.key()] = *it;
    }
    fields = std::move(rewritten);
    notes.push_back(pointer + ": the one-argument form (kind " + std::to_string(picked) + ") as args");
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

// With args empty, kind 2 and floatArg 0.5 give a list of one, 0.5. With kind 0 the list is empty.
std::vector<OperationArg> Binding::Arguments() const {
    if (!args.values.empty() || kind == 0) return args.values;
    return {Argument()};
}

// Returns the reason a call would be refused, or an empty string when it fits. The casts are
// needed because Operations is not const; here it is only searched.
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
    // The same choice as in Arguments, made without building a new list for each call.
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
    // Chosen by the wording Refusal uses for an unknown operation, so changing that phrase there
    // would move the error to "/args". Other refusals, including those about the object, point to
    // "/args".
    subPointer = reason.find("has no operation") != std::string::npos ? "/operation" : "/args";
    return reason;
}

} // namespace engine
