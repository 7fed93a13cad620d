#include "engine/core/Operations.h"

#include "engine/core/Errors.h"

namespace engine {
namespace {
template <class T>
T ArgAs(const OperationArg& arg, const std::string& name) {
    if (auto* v = std::get_if<T>(&arg)) return *v;
    if constexpr (std::is_same_v<T, float>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    }
    if (std::holds_alternative<std::monostate>(arg)) return T{};
    throw Failure("operation '" + name + "' was given an argument of the wrong kind");
}
} // namespace

void OperationTable::Add(std::string name, std::function<void()> fn) {
    _entries.push_back({std::move(name), ArgKind::None, [fn](const OperationArg&) { fn(); }});
}
void OperationTable::AddInt(std::string name, std::function<void(int)> fn) {
    std::string n = name;
    _entries.push_back({std::move(name), ArgKind::Int, [fn, n](const OperationArg& a) { fn(ArgAs<int>(a, n)); }});
}
void OperationTable::AddFloat(std::string name, std::function<void(float)> fn) {
    std::string n = name;
    _entries.push_back({std::move(name), ArgKind::Float, [fn, n](const OperationArg& a) { fn(ArgAs<float>(a, n)); }});
}
void OperationTable::AddBool(std::string name, std::function<void(bool)> fn) {
    std::string n = name;
    _entries.push_back({std::move(name), ArgKind::Bool, [fn, n](const OperationArg& a) { fn(ArgAs<bool>(a, n)); }});
}
void OperationTable::AddString(std::string name, std::function<void(std::string)> fn) {
    std::string n = name;
    _entries.push_back(
        {std::move(name), ArgKind::String, [fn, n](const OperationArg& a) { fn(ArgAs<std::string>(a, n)); }});
}

const OperationTable::Entry* OperationTable::Find(const std::string& name) const {
    for (const auto& e : _entries)
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace engine
