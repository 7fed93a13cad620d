#include "engine/anim/Animator.h"

#include <cstdint>

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"

namespace engine {

void AnimatorParameter::VisitFields(FieldVisitor& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
    v("defaultBool", defaultBool);
}

void AnimatorMotion::VisitFields(FieldVisitor& v) {
    v("parameter", parameter);
    v("player", player);
}

void Animator::VisitFields(FieldVisitor& v) {
    v("parameters", parameters);
    v("motions", motions);
}

int Animator::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and platforms, so ids can be class constants.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::OnCreate() {
    // Values may have been set before this creation step ran (by a component created first,
    // higher up the tree); they are kept.
    if (!_values.empty()) return;
    for (const auto& p : parameters)
        _values.push_back({StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

Animator::Value& Animator::Find(int id, AnimatorParameterType type) {
    if (_values.empty() && !parameters.empty()) OnCreate();
    for (auto& v : _values)
        if (v.id == id) {
            if (v.type != type) throw Failure("animator parameter " + std::to_string(id) + " is of another kind");
            return v;
        }
    throw Failure("animator on '" + Name() + "' has no parameter with id " + std::to_string(id));
}
const Animator::Value& Animator::Find(int id, AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->Find(id, type);
}

void Animator::Fire(Value& v) {
    ++v.fired;
    const std::string* name = nullptr;
    for (const auto& p : parameters)
        if (StringToHash(p.name) == v.id) name = &p.name;
    if (!name) return;
    for (auto& m : motions)
        if (m.parameter == *name && m.player) {
            m.player->SetTime(0.0f);
            m.player->Play();
        }
}

void Animator::SetTrigger(int id) {
    Value& v = Find(id, AnimatorParameterType::Trigger);
    v.b = true;
    // Motions take the trigger at once; the parameter stays set until the next frame's update.
    Fire(v);
}
void Animator::ResetTrigger(int id) { Find(id, AnimatorParameterType::Trigger).b = false; }
bool Animator::GetTrigger(int id) const { return Find(id, AnimatorParameterType::Trigger).b; }
void Animator::SetFloat(int id, float value) { Find(id, AnimatorParameterType::Float).f = value; }
float Animator::GetFloat(int id) const { return Find(id, AnimatorParameterType::Float).f; }
void Animator::SetInt(int id, int value) { Find(id, AnimatorParameterType::Int).i = value; }
int Animator::GetInt(int id) const { return Find(id, AnimatorParameterType::Int).i; }
void Animator::SetBool(int id, bool value) { Find(id, AnimatorParameterType::Bool).b = value; }
bool Animator::GetBool(int id) const { return Find(id, AnimatorParameterType::Bool).b; }

int Animator::TriggerCount(const std::string& name) const {
    int id = StringToHash(name);
    for (const auto& v : _values)
        if (v.id == id) return v.fired;
    return 0;
}

void Animator::OnUpdate() {
    for (auto& v : _values) {
        if (v.type == AnimatorParameterType::Trigger) v.b = false; // consumed
    }
    // Looping motions run while their bool is on or their float is above zero.
    for (auto& m : motions) {
        if (!m.player) continue;
        for (const auto& v : _values) {
            if (v.id != StringToHash(m.parameter)) continue;
            bool on =
                (v.type == AnimatorParameterType::Bool && v.b) || (v.type == AnimatorParameterType::Float && v.f > 0);
            if (v.type == AnimatorParameterType::Bool || v.type == AnimatorParameterType::Float) {
                if (on && !m.player->IsPlaying()) m.player->Play();
                if (!on && m.player->IsPlaying()) m.player->Stop();
            }
        }
    }
}

} // namespace engine
