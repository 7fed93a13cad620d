#pragma once
// Authored fields. A component (or data asset, or plain authored struct) lists its fields once,
// by name, in VisitFields; the content loader, the scene dump and the template copier all walk
// that one list. Supported kinds: bool, int, float, string, vectors, quaternions, enums (as int,
// written by name when the enum has names), handles to objects, components and assets, lists of
// any of these, nested authored structs, and any value type with FieldFromJson/FieldToJson
// functions (curves, for instance). A field may declare its range, unit, value names and former
// name where it is visited (FieldInfo); a visitor reads them with Info() while it visits it.
//
// Only json_fwd.hpp here: every source that lists fields sees this header, and the whole JSON
// library costs a second of compile time in each. So JSON crosses these interfaces by reference
// only (written values come back through an out-parameter), and the sources that read or build
// JSON include <nlohmann/json.hpp> themselves.

#include <concepts>
#include <functional>
#include <memory>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/FieldInfo.h"
#include "engine/core/FieldInterfaces.h"
#include "engine/core/Handle.h"

namespace engine {

class ListField {
public:
    virtual ~ListField() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    virtual void VisitElement(size_t index, FieldVisitor& visitor) = 0;
};

class StructField {
public:
    virtual ~StructField() = default;
    virtual void VisitFields(FieldVisitor& visitor) = 0;
    // The struct itself when it checks itself; none otherwise.
    virtual const AuthoredCheck* Checked() const { return nullptr; }
    // Rewrites an older form of the struct's fields, as written, in the current one that means
    // the same (a struct with no older form leaves them alone).
    virtual void UpgradeFields(nlohmann::ordered_json& fields, const std::string& pointer, UpgradeNotes& notes) const {}
};

// A struct with an older form of its own: a static UpgradeFields beside its VisitFields.
template <class T>
concept HasOlderForm = requires(nlohmann::ordered_json& j, const std::string& p, UpgradeNotes& n) {
    T::UpgradeFields(j, p, n);
};

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

template <class T>
concept HasJsonField = requires(T& t, const nlohmann::json& j, nlohmann::json& out, std::string& e) {
    { FieldFromJson(j, t, e) } -> std::same_as<bool>;
    FieldToJson(std::as_const(t), out);
};

// An enum with names: a function FieldEnumNames(E) beside it returns every value and its name.
template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires(T t) {
    { FieldEnumNames(t) } -> std::convertible_to<std::span<const EnumName>>;
};

// The names of an enum with names, for an int field that holds one of its values.
template <class E>
requires HasEnumNames<E> std::span<const EnumName> EnumNames() { return FieldEnumNames(E{}); }

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
    virtual void Visit(const char* name, std::string& value) = 0;
    virtual void Visit(const char* name, glm::vec2& value) = 0;
    virtual void Visit(const char* name, glm::vec3& value) = 0;
    virtual void Visit(const char* name, glm::vec4& value) = 0;
    virtual void Visit(const char* name, glm::quat& value) = 0;
    virtual void Visit(const char* name, HandleBase& value) = 0;
    virtual void Visit(const char* name, CustomField& value) = 0;
    virtual void Visit(const char* name, ListField& value) = 0;
    virtual void Visit(const char* name, StructField& value) = 0;

    template <class T>
    void operator()(const char* name, T& value, const FieldInfo& info = {});

    // What the field being visited declares (nothing outside a visit, or for a field that
    // declares nothing).
    const FieldInfo& Info() const { return *_info; }

private:
    static constexpr FieldInfo NOTHING_DECLARED{};
    const FieldInfo* _info = &NOTHING_DECLARED;
};

namespace detail {
template <class T>
class VectorField final : public ListField {
public:
    // The list's declaration (a range, names) holds for each of its elements.
    VectorField(std::vector<T>& v, const FieldInfo& info) : _v(v), _info(info) {}
    size_t Size() const override { return _v.size(); }
    void Resize(size_t size) override { _v.resize(size); }
    void VisitElement(size_t index, FieldVisitor& visitor) override { visitor("", _v.at(index), _info); }

private:
    std::vector<T>& _v;
    const FieldInfo& _info;
};

template <class T>
class StructAdaptor final : public StructField {
public:
    explicit StructAdaptor(T& t) : _t(t) {}
    void VisitFields(FieldVisitor& visitor) override { _t.VisitFields(visitor); }
    const AuthoredCheck* Checked() const override {
        if constexpr (std::is_base_of_v<AuthoredCheck, T>) return &_t;
        else return nullptr;
    }
    void UpgradeFields(nlohmann::ordered_json& fields, const std::string& pointer, UpgradeNotes& notes) const override {
        if constexpr (HasOlderForm<T>) T::UpgradeFields(fields, pointer, notes);
    }

private:
    T& _t;
};

template <class T>
class JsonAdaptor final : public CustomField {
public:
    explicit JsonAdaptor(T& t) : _t(t) {}
    bool Read(const nlohmann::json& json, std::string& error) override { return FieldFromJson(json, _t, error); }
    void Write(nlohmann::json& out) const override { FieldToJson(std::as_const(_t), out); }

private:
    T& _t;
};
} // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value, const FieldInfo& info) {
    // Restored after, since a nested struct or a list visits its own fields with this visitor.
    struct Declared {
        const FieldInfo*& slot;
        const FieldInfo* saved;
        ~Declared() { slot = saved; }
    } declared{_info, _info};
    _info = &info;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                  std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat> || std::is_same_v<T, HandleBase> ||
                  std::is_same_v<T, CustomField> || std::is_same_v<T, ListField> || std::is_same_v<T, StructField>) {
        // (the last four: a visitor handing a field it was given on to another)
        Visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        FieldInfo named = info;
        if constexpr (HasEnumNames<T>) named.names = FieldEnumNames(value);
        _info = &named;
        int raw = static_cast<int>(value);
        Visit(name, raw);
        value = static_cast<T>(raw);
    } else if constexpr (IsHandle<T>::value) {
        Visit(name, static_cast<HandleBase&>(value));
    } else if constexpr (IsVector<T>::value) {
        detail::VectorField<typename T::value_type> list(value, info);
        Visit(name, static_cast<ListField&>(list));
    } else if constexpr (std::is_base_of_v<CustomField, T>) {
        Visit(name, static_cast<CustomField&>(value));
    } else if constexpr (HasJsonField<T>) {
        detail::JsonAdaptor<T> adaptor(value);
        Visit(name, static_cast<CustomField&>(adaptor));
    } else if constexpr (HasVisitFields<T>) {
        detail::StructAdaptor<T> adaptor(value);
        Visit(name, static_cast<StructField&>(adaptor));
    } else {
        static_assert(sizeof(T) == 0, "this field kind cannot be authored");
    }
}

// A visitor that treats every kind of field alike: each Visit hands the field to Derived's
// template Field(name, value) (the content loader's and the upgrade's field-by-name visitors).
template <class Derived>
class EachFieldVisitor : public FieldVisitor {
public:
    void Visit(const char* n, bool& v) override { Self().Field(n, v); }
    void Visit(const char* n, int& v) override { Self().Field(n, v); }
    void Visit(const char* n, float& v) override { Self().Field(n, v); }
    void Visit(const char* n, std::string& v) override { Self().Field(n, v); }
    void Visit(const char* n, glm::vec2& v) override { Self().Field(n, v); }
    void Visit(const char* n, glm::vec3& v) override { Self().Field(n, v); }
    void Visit(const char* n, glm::vec4& v) override { Self().Field(n, v); }
    void Visit(const char* n, glm::quat& v) override { Self().Field(n, v); }
    void Visit(const char* n, HandleBase& v) override { Self().Field(n, v); }
    void Visit(const char* n, CustomField& v) override { Self().Field(n, v); }
    void Visit(const char* n, ListField& v) override { Self().Field(n, v); }
    void Visit(const char* n, StructField& v) override { Self().Field(n, v); }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

// A visitor that ignores every field but handles; the template copier and reference checks use it.
class HandleVisitor : public FieldVisitor {
public:
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, glm::vec2&) override {}
    void Visit(const char*, glm::vec3&) override {}
    void Visit(const char*, glm::vec4&) override {}
    void Visit(const char*, glm::quat&) override {}
    void Visit(const char*, CustomField&) override {}
    void Visit(const char*, ListField& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Visit(const char*, StructField& s) override { s.VisitFields(*this); }
    using FieldVisitor::Visit;
};

} // namespace engine
