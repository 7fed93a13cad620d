/*
 * Turns authored names into a live call by two lookups, first the component kind, then the
 * operation. Check makes the same lookups on a sample component, so content can be tested without
 * a scene.
 */
#include "game/flow/channels/ChannelCallback.h"

#include "engine/core/Errors.h"
#include "engine/loop/Engine.h"

namespace hoophop {

bool ChannelCallback::Call() const {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    engine::Component* c = running ? running->GetScene().FindFirstActiveOfKind(target) : nullptr;
    if (!c) return false;
    engine::OperationTable table;
    c->DescribeOperations(table);
    const auto* entry = table.Find(operation);
    // A missing component is an ordinary skip, but a missing operation throws; CallAuthored's
    // guard keeps that from stopping the remaining calls.
    if (!entry) throw engine::Failure(target + " has no operation '" + operation + "'");
    entry->CallAuthored(args.values, nullptr);
    return true;
}

std::string ChannelCallback::Check(const ComponentMaker& make, std::string& subPointer) const {
    std::unique_ptr<engine::Component> sample = make ? make(target) : nullptr;
    if (!sample) {
        subPointer = "/target";
        return "no component kind '" + target + "'";
    }
    std::string reason = engine::Binding::Refusal(*sample, operation, args.values, false);
    // The refusal is plain text, so the field is picked by its wording: changing "has no
    // operation" there would report unknown operations under "/args".
    if (!reason.empty()) subPointer = reason.find("has no operation") != std::string::npos ? "/operation" : "/args";
    return reason;
}

void CallAuthored(const std::vector<ChannelCallback>& callbacks, const char* channel) {
    // A copy: a callback may change the channel's list while it runs.
    std::vector<ChannelCallback> calls = callbacks;
    for (const auto& c : calls) engine::Guard(nullptr, channel, [&] { c.Call(); });
}

} // namespace hoophop
