#pragma once
// A callback authored with a channel asset, in the form of a button's binding: a target, one
// of its operations and the operation's arguments, all from content:
//   {"target": "SoundManager", "operation": "PlayAudioWithPitch", "args": ["swish", 1, 0.05, 2, 0.5]}
// A channel asset lives for the whole run and cannot point into the scene, so its target is
// named by its component kind: the scene's first active component of that kind when the
// channel is raised (how the game's services are found). With none in the scene the callback
// is skipped, as a callback whose target has been destroyed is. --validate names an unknown
// kind, an unknown operation or arguments that do not fit, with file and field.
#include <string>

#include "engine/core/Binding.h"

namespace hoophop {

struct ChannelCallback : engine::AuthoredCheck {
    std::string target;
    std::string operation;
    engine::AuthoredArgs args;

    void VisitFields(engine::FieldVisitor& v) {
        v("target", target);
        v("operation", operation);
        v("args", args);
    }

    // Calls the operation on the live target; false when there is none.
    bool Call() const;
    std::string Check(const ComponentMaker& make, std::string& subPointer) const override;
};

// Calls each callback on its own: one that fails is logged and the rest still run.
void CallAuthored(const std::vector<ChannelCallback>& callbacks, const char* channel);

} // namespace hoophop
