#pragma once
// An authored call: a component and one of its named operations, with its arguments. Buttons
// and authored callback lists hold these; content writes them as
//   {"target": "#Canvas/Victory:VictoryScreen", "operation": "NoThanks"}
//   {"target": "#Sound:SoundManager", "operation": "PlayAudioWithPitch", "args": ["swish", 1, 0.05, 2, 0.5]}
//   {"target": "#Sound:SoundManager", "operation": "PlayAudio", "args": ["thud"], "object": "#"}
// `args` are the plain arguments in order (numbers, strings, booleans); `object` fills an
// operation's scene-object parameter. The older one-argument form is still read: `kind` says
// which of intArg, floatArg, boolArg, stringArg is passed (0 none, 1 int, 2 float, 3 bool,
// 4 string). Content checks name a missing operation or arguments that do not fit it.
#include <string>
#include <vector>

#include "engine/core/FieldInterfaces.h"
#include "engine/core/Handle.h"
#include "engine/core/Operations.h"

namespace engine {

class Component;
class SceneObject;

// The plain authored arguments of a call: a JSON array of numbers (read as floats; a whole
// number also serves an int parameter), strings and booleans.
class AuthoredArgs : public CustomField {
public:
    std::vector<OperationArg> values;
    bool Read(const nlohmann::json& json, std::string& error) override;
    void Write(nlohmann::json& out) const override;
};

struct Binding : AuthoredCheck {
    Handle<Component> target;
    std::string operation;
    int kind = 0;
    int intArg = 0;
    float floatArg = 0.0f;
    bool boolArg = false;
    std::string stringArg;
    AuthoredArgs args;
    Handle<SceneObject> object;

    void VisitFields(FieldVisitor& v);

    // The one-argument form rewritten as `args` (nothing, for kind 0), where it means the same:
    // no `args` beside it, and the argument fields kind does not pick at their defaults.
    static void UpgradeFields(nlohmann::ordered_json& fields, const std::string& pointer, UpgradeNotes& notes);

    OperationArg Argument() const;
    // Calls the operation; a missing target, an unknown operation or arguments that do not fit
    // it fail.
    void Call() const;
    bool IsSet() const { return target != nullptr && !operation.empty(); }

    // Why this call cannot be made on a component that offers these operations; empty when it can.
    static std::string Refusal(const Component& target, const std::string& operation,
                               const std::vector<OperationArg>& args, bool hasObject);
    std::string Check(const ComponentMaker& make, std::string& subPointer) const override;

private:
    // The arguments as the call passes them: `args`, or the one-argument form.
    std::vector<OperationArg> Arguments() const;
    mutable std::vector<OperationArg> _oneArgument;
};

} // namespace engine
