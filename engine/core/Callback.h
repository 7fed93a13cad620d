#pragma once
// A callback is (target, operation). Two callbacks built from the same target and the same member
// operation are equal, which is how lists remove a registration built afresh. A callback whose
// target engine object has been destroyed is skipped by its list, never called.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/EngineObject.h"

namespace engine {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A member operation of a target: the usual form. It is called through a function made for
    // its target's kind, with the target and the operation the callback holds: building one
    // allocates nothing (a component removing its registrations as it is destroyed in play
    // builds them afresh).
    template <class T, class Base>
    requires std::is_base_of_v<Base, T> Callback(T* target, void (Base::*operation)(Args...))
        : _target(target), _opType(typeid(operation)), _member(&CallMember<T, Base>) {
        static_assert(sizeof(operation) <= sizeof(_op));
        std::memcpy(_op.data(), &operation, sizeof(operation));
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            _object = static_cast<EngineObject*>(target);
            _life = _object->Life();
            _targetId = _object->InstanceId();
        }
    }

    // A callable with an explicit identity: the same (target, key) pair compares equal.
    // Used for authored bindings (key = operation name hash) and by tests.
    template <class F>
    static Callback Bound(const EngineObject* target, std::string_view key, F&& fn) {
        Callback c;
        c._target = target;
        c._opType = typeid(std::string_view);
        auto h = std::hash<std::string_view>{}(key);
        std::memcpy(c._op.data(), &h, sizeof(h));
        c._fn = Share(std::forward<F>(fn));
        if (target) {
            c._object = target;
            c._life = target->Life();
            c._targetId = target->InstanceId();
        }
        return c;
    }

    // A free callable; each one is unique (equal only to its copies).
    template <class F>
    static Callback Free(F&& fn) {
        Callback c;
        uintptr_t id = _nextFreeId++;
        std::memcpy(c._op.data(), &id, sizeof(id));
        c._opType = typeid(void);
        c._fn = Share(std::forward<F>(fn));
        return c;
    }

    bool operator==(const Callback& other) const {
        return SameTarget(other) && _opType == other._opType && _op == other._op;
    }

    explicit operator bool() const { return _member != nullptr || (_fn && *_fn); }
    // False once the target engine object has been destroyed.
    bool TargetAlive() const { return !_life || _life->alive; }
    void operator()(Args... args) const {
        if (_member) return _member(_target, _op, std::forward<Args>(args)...);
        (*_fn)(std::forward<Args>(args)...);
    }

    // The same callback with a name for its operation, for log lines (a string that lives as
    // long as the program, normally a literal). Equality does not look at it.
    Callback Labelled(const char* operation) const {
        Callback c = *this;
        c._label = operation;
        return c;
    }
    // A readable form for log lines: "<target name>.<operation>" ("a free function" for a free
    // callable, "(destroyed)" for a target that is gone, "?" for an operation without a label).
    std::string Text() const {
        std::string target = _object ? (TargetAlive() ? _object->Name() : std::string("(destroyed)"))
                                     : std::string(_fn || _member ? "a free function" : "nothing");
        return target + "." + (_label ? _label : "?");
    }

private:
    bool SameTarget(const Callback& other) const {
        if (_life || other._life) return _targetId == other._targetId && _life && other._life;
        return _target == other._target;
    }

    using Operation = std::array<unsigned char, 16>;
    template <class T, class Base>
    static void CallMember(const void* target, const Operation& op, Args... args) {
        void (Base::*operation)(Args...);
        std::memcpy(&operation, op.data(), sizeof(operation));
        (static_cast<T*>(const_cast<void*>(target))->*operation)(std::forward<Args>(args)...);
    }

    // The callable is made once, when the callback is built, and shared by every copy: lists
    // copy a callback before calling it (it may unregister itself meanwhile), and a copy must
    // cost no allocation in a frame.
    using Function = std::function<void(Args...)>;
    template <class F>
    static std::shared_ptr<const Function> Share(F&& fn) {
        return std::make_shared<const Function>(std::forward<F>(fn));
    }

    // One counter for every free callable, whatever its type: each one gets its own identity.
    // process-wide: an identity only has to be unique
    static inline std::atomic<uintptr_t> _nextFreeId{1};

    const void* _target = nullptr;
    const EngineObject* _object = nullptr; // the target, when it is an engine object
    const char* _label = nullptr;
    uint64_t _targetId = 0;
    std::shared_ptr<LifeToken> _life;
    Operation _op{};
    std::type_index _opType = typeid(void);
    void (*_member)(const void*, const Operation&, Args...) = nullptr; // a member operation's caller
    std::shared_ptr<const Function> _fn;                               // any other callable
};

} // namespace engine
