#pragma once
// Operations a component offers by name: authored bindings (a button's click, an event list's
// authored callback, a channel's callback) and delayed calls name them. An operation takes no
// argument, one, or several (AddMany) given in order; an Object parameter is a scene object.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class SceneObject;

using OperationArg = std::variant<std::monostate, int, float, bool, std::string, SceneObject*>;

// The arguments of an operation with several, in order. Reading one of the wrong kind fails.
class OperationArgs {
public:
    OperationArgs() = default;
    explicit OperationArgs(std::vector<OperationArg> values) : _values(std::move(values)) {}
    size_t Size() const { return _values.size(); }
    const OperationArg& At(size_t i) const;
    int Int(size_t i) const;
    float Float(size_t i) const;
    bool Bool(size_t i) const;
    const std::string& String(size_t i) const;
    SceneObject* Object(size_t i) const;
    // The values, handed back for reuse (this is left empty).
    std::vector<OperationArg> TakeValues() && { return std::move(_values); }

private:
    std::vector<OperationArg> _values;
};

class OperationTable {
public:
    enum class ArgKind { None, Int, Float, Bool, String, Object };
    struct Entry {
        std::string name;
        ArgKind kind;                // of the one argument (None for several)
        std::vector<ArgKind> params; // operations with several arguments
        std::function<void(const OperationArg&)> call;
        std::function<void(const OperationArgs&)> callMany;

        bool TakesSeveral() const { return static_cast<bool>(callMany); }
        // Why these authored arguments (objects apart) cannot call it; empty when they can.
        // `hasObject`: an object was authored for an Object parameter.
        std::string Refusal(const std::vector<OperationArg>& args, bool hasObject) const;
        // The call with authored arguments: values for the plain parameters, in order, and the
        // object for an Object parameter. Fails as Refusal says.
        void CallAuthored(const std::vector<OperationArg>& args, SceneObject* object) const;
    };

    void Add(std::string name, std::function<void()> fn);
    void AddInt(std::string name, std::function<void(int)> fn);
    void AddFloat(std::string name, std::function<void(float)> fn);
    void AddBool(std::string name, std::function<void(bool)> fn);
    void AddString(std::string name, std::function<void(std::string)> fn);
    void AddMany(std::string name, std::vector<ArgKind> params, std::function<void(const OperationArgs&)> fn);

    const Entry* Find(const std::string& name) const;
    const std::vector<Entry>& Entries() const { return _entries; }

    static const char* KindName(ArgKind kind);

private:
    std::vector<Entry> _entries;
};

} // namespace engine
