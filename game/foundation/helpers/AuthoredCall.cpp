/*
 * Runs calls described by content and checks them beforehand. CallAuthored copies a list and runs
 * each entry through a guard; Call then finds the target in the running scene, looks up the
 * operation and passes it the arguments.
 */
#include "game/foundation/helpers/AuthoredCall.h"

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/KeptCopy.h"
#include "engine/loop/Engine.h"

namespace hoophop {

void AuthoredCall::VisitFields(engine::FieldVisitor& v) {
    v("target", target);
    v("operation", operation);
    v("args", args);
    v("object", object);
}

bool AuthoredCall::Call() const {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    // Looked up anew on each call, so nothing is held between calls; no running engine counts as
    // no target.
    engine::Component* c = running ? running->GetScene().FindFirstActiveOfKind(target) : nullptr;
    if (!c) return false;
    const auto* entry = c->Operations().Find(operation);
    // A missing target is skipped quietly, but a live one without the operation is an error.
    if (!entry) throw engine::Failure(target + " has no operation '" + operation + "'");
    entry->CallAuthored(args.values, object.Get());
    return true;
}

std::string AuthoredCall::Check(const ComponentMaker& make, std::string& subPointer) const {
    // Checks against a throwaway component, so no scene is needed; an empty maker is reported as
    // an unknown kind.
    std::unique_ptr<engine::Component> sample = make ? make(target) : nullptr;
    if (!sample) {
        subPointer = "/target";
        return "no component kind '" + target + "'";
    }
    std::string reason = engine::Binding::Refusal(*sample, operation, args.values, object != nullptr);
    // Relies on the wording of Refusal's text: if that phrase changes, an unknown operation is
    // reported under /args.
    if (!reason.empty()) subPointer = reason.find("has no operation") != std::string::npos ? "/operation" : "/args";
    return reason;
}

void CallAuthored(const std::vector<AuthoredCall>& calls, const char* what, const engine::Component* owner) {
    // A copy: a call may change the list it came from (or destroy its owner) while it runs.
    engine::KeptCopy<AuthoredCall> copy(calls);
    for (const auto& c : copy) engine::Guard(owner, what, [&] { c.Call(); });
}

void PrepareCalls(const std::vector<AuthoredCall>& calls) { engine::KeptCopy<AuthoredCall>::Prepare(calls); }

} // namespace hoophop
