/*
 * Two visitors walk an owner's VisitFields, act on the first field that matches, and note it in
 * done; SetField and AddToList run them and throw when done stays false. Fields of nested structs
 * are compared by their own bare names too, so with equal names the one visited first wins.
 */
#pragma once
// Sets one authored field by name, through the same field list content loading uses. For code
// that assembles objects (tools, tests, the built-in fallback scene) without reaching into
// private fields. Fails when there is no field of that name and kind.
#include <string>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"

namespace engine {

namespace detail {
// Which kinds a value fits is settled at compile time by implicit conversion: the int 1 sets a
// bool field to true, and the float 2.7 sets an int field to 2. Enum fields arrive here as int, so
// they are set with an int.
template <class V>
class FieldSetter final : public HandleVisitor {
public:
    FieldSetter(const char* name, const V& value) : _name(name), _value(value) {}
    bool done = false;

    void Visit(const char* n, HandleBase& h) override {
        if constexpr (std::is_pointer_v<V> || std::is_null_pointer_v<V>) {
            if (_name != n || done) return;
            EngineObject* target = _value;
            // Checked first because AssignObject would quietly turn an object of the wrong kind
            // into none.
            if (!h.Accepts(target)) throw Failure("field '" + _name + "' does not take that kind of object");
            h.AssignObject(target);
            done = true;
        }
    }
    void Visit(const char* n, bool& f) override { Set(n, f); }
    void Visit(const char* n, int& f) override { Set(n, f); }
    void Visit(const char* n, float& f) override { Set(n, f); }
    void Visit(const char* n, std::string& f) override { Set(n, f); }
    void Visit(const char* n, glm::vec2& f) override { Set(n, f); }
    void Visit(const char* n, glm::vec3& f) override { Set(n, f); }
    void Visit(const char* n, glm::vec4& f) override { Set(n, f); }
    void Visit(const char* n, glm::quat& f) override { Set(n, f); }
    void Visit(const char* n, ListField& l) override {
        if (_name == n) return; // lists are set element-wise by AddToList
        // Other lists are still walked, to reach named fields of the structs in them.
        HandleVisitor::Visit(n, l);
    }
    using HandleVisitor::Visit;

private:
    template <class F>
    void Set(const char* n, F& field) {
        // Pointers are kept out because they convert to bool and would set a bool field of that
        // name.
        if constexpr (std::is_convertible_v<V, F> && !std::is_pointer_v<V>) {
            if (_name == n && !done) {
                field = static_cast<F>(_value);
                done = true;
            }
        }
    }
    std::string _name;
    // Refers to the caller's value, so the setter must not outlive it.
    const V& _value;
};

class ListAppender final : public HandleVisitor {
public:
    ListAppender(const char* name, EngineObject* value) : _name(name), _value(value) {}
    bool done = false;
    void Visit(const char* n, ListField& l) override {
        if (_name != n || done) return;
        l.Resize(l.Size() + 1);
        // The walk also meets handles outside the list; only while this is set does one take the
        // value. A list of two is grown to three and just index 2 is visited.
        _inTarget = true;
        l.VisitElement(l.Size() - 1, *this);
        _inTarget = false;
        done = true;
    }
    void Visit(const char* n, HandleBase& h) override {
        if (!_inTarget) return;
        if (!h.Accepts(_value)) throw Failure("list '" + _name + "' does not take that kind of object");
        h.AssignObject(_value);
    }
    using HandleVisitor::Visit;

private:
    std::string _name;
    EngineObject* _value;
    bool _inTarget = false;
};
} // namespace detail

template <class Owner, class V>
void SetField(Owner& owner, const char* name, const V& value) {
    detail::FieldSetter<V> setter(name, value);
    owner.VisitFields(setter);
    // Reached for an unknown name and also for a known one whose kind does not take the value.
    if (!setter.done) throw Failure(std::string("no field '") + name + "' of that kind");
}

// Appends a reference to a list field of references.
template <class Owner>
void AddToList(Owner& owner, const char* name, EngineObject* value) {
    detail::ListAppender appender(name, value);
    owner.VisitFields(appender);
    if (!appender.done) throw Failure(std::string("no list '") + name + "'");
}

} // namespace engine
