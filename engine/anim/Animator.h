#pragma once
// An animation controller: named parameters (float, int, bool, trigger) with authored defaults,
// read and set by name or by id, and motions bound to them. A motion is a tween player that
// plays from its start when its trigger is set (the trigger is then consumed), or loops while a
// bool is true or a float is above zero, at a speed the float can scale.
//
// Authored fields:
//   parameters  name, kind (0 float, 1 int, 2 bool, 3 trigger) and default value of each
//   motions     parameter name and the tween player it drives; speedParameter optional
#include <string>
#include <vector>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/FieldInfo.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
inline std::span<const EnumName> FieldEnumNames(AnimatorParameterType) {
    static constexpr EnumName names[] = {{0, "Float"}, {1, "Int"}, {2, "Bool"}, {3, "Trigger"}};
    return names;
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    void VisitFields(FieldVisitor& v);
};

struct AnimatorMotion {
    std::string parameter;
    Handle<TweenPlayer> player;
    void VisitFields(FieldVisitor& v);
};

class Animator : public Component {
    HH_COMPONENT(Animator)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorMotion> motions;

    // The id of a parameter name: the same for the same name everywhere, as a class constant.
    static int StringToHash(const std::string& name);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    // Setting or reading an unknown parameter fails.
    void SetTrigger(int id);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool GetTrigger(int id) const;
    void SetFloat(int id, float value);
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    void SetInt(int id, int value);
    int GetInt(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    // How many times each trigger has fired since creation; for tests and tools.
    int TriggerCount(const std::string& name) const;

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Value {
        int id;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
        int fired = 0;
    };
    Value& Find(int id, AnimatorParameterType type);
    const Value& Find(int id, AnimatorParameterType type) const;
    void Fire(Value& v);

    std::vector<Value> _values;
};

} // namespace engine
