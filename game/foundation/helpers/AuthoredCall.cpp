#include "game/foundation/helpers/AuthoredCall.h"

#include <algorithm>
#include <deque>

#include "engine/core/Errors.h"
#include "engine/loop/Engine.h"

namespace hoophop {

bool AuthoredCall::Call() const {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    engine::Component* c = running ? running->GetScene().FindFirstActiveOfKind(target) : nullptr;
    if (!c) return false;
    const auto* entry = c->Operations().Find(operation);
    if (!entry) throw engine::Failure(target + " has no operation '" + operation + "'");
    entry->CallAuthored(args.values, object.Get());
    return true;
}

std::string AuthoredCall::Check(const ComponentMaker& make, std::string& subPointer) const {
    std::unique_ptr<engine::Component> sample = make ? make(target) : nullptr;
    if (!sample) {
        subPointer = "/target";
        return "no component kind '" + target + "'";
    }
    std::string reason = engine::Binding::Refusal(*sample, operation, args.values, object != nullptr);
    if (!reason.empty()) subPointer = reason.find("has no operation") != std::string::npos ? "/operation" : "/args";
    return reason;
}

void CallAuthored(const std::vector<AuthoredCall>& calls, const char* what, const engine::Component* owner) {
    // A copy: a call may change the list it came from (or destroy its owner) while it runs. The
    // copies are kept, one for each depth of lists called from calls, and written over the
    // calls copied there before (none is destroyed, their texts keep their room), so a list
    // called in play copies into room a list as long has had before.
    // process-wide: room reused by calls made from calls, written over before each use
    thread_local std::deque<std::vector<AuthoredCall>> copies;
    thread_local size_t depth = 0;
    if (depth == copies.size()) copies.emplace_back();
    std::vector<AuthoredCall>& copy = copies[depth];
    if (copy.size() < calls.size()) copy.resize(calls.size());
    std::copy(calls.begin(), calls.end(), copy.begin());
    const size_t count = calls.size();
    struct Level {
        Level() { ++depth; }
        ~Level() { --depth; }
    } level;
    for (size_t i = 0; i < count; ++i) engine::Guard(owner, what, [&] { copy[i].Call(); });
}

} // namespace hoophop
