#pragma once
// Operations a component offers by name: authored bindings (a button's click, an event list's
// authored callback) and delayed calls name them. At most one argument.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using OperationArg = std::variant<std::monostate, int, float, bool, std::string>;

class OperationTable {
public:
    enum class ArgKind { None, Int, Float, Bool, String };
    struct Entry {
        std::string name;
        ArgKind kind;
        std::function<void(const OperationArg&)> call;
    };

    void Add(std::string name, std::function<void()> fn);
    void AddInt(std::string name, std::function<void(int)> fn);
    void AddFloat(std::string name, std::function<void(float)> fn);
    void AddBool(std::string name, std::function<void(bool)> fn);
    void AddString(std::string name, std::function<void(std::string)> fn);

    const Entry* Find(const std::string& name) const;
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

} // namespace engine
