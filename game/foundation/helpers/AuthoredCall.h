#pragma once
// A call authored where the scene cannot be pointed at (a channel asset's callbacks, a template's
// feedback hooks), in the form of a button's binding: a target, one of its operations and the
// operation's arguments, all from content:
//   {"target": "SoundManager", "operation": "PlayAudioWithPitch", "args": ["swish", 1, 0.05, 2, 0.5]}
//   {"target": "SoundManager", "operation": "PlayAudio", "args": ["whoosh"], "object": "#"}
// Channels live for the whole run and templates are copied anywhere, so the target is named by
// its component kind: the scene's first active component of that kind when the call is made
// (how the game's services are found). With none in the scene the call is skipped, as a
// callback whose target has been destroyed is. `object` (in a template: an object of the copy)
// fills an operation's scene-object parameter. --validate names an unknown kind, an unknown
// operation or arguments that do not fit, with file and field.
#include <string>

#include "engine/core/Binding.h"

namespace hoophop {

struct AuthoredCall : engine::AuthoredCheck {
    std::string target;
    std::string operation;
    engine::AuthoredArgs args;
    engine::Handle<engine::SceneObject> object;

    void VisitFields(engine::FieldVisitor& v);

    // Calls the operation on the live target; false when there is none.
    bool Call() const;
    std::string Check(const ComponentMaker& make, std::string& subPointer) const override;
};

// Calls each callback on its own: one that fails is logged and the rest still run.
// `owner`, when given, is named in the error log with a failure.
void CallAuthored(const std::vector<AuthoredCall>& calls, const char* what, const engine::Component* owner = nullptr);
// Makes the room CallAuthored copies the calls into, while the scene is built (an owner's
// OnPrepare): their first run in play, a win's or a basket's, then allocates nothing.
void PrepareCalls(const std::vector<AuthoredCall>& calls);

} // namespace hoophop
