#pragma once
// A channel without argument (start, fail, win, load-menu, basket). Raisers call Invoke; every
// listener registers on creation and unregisters on destruction with a freshly built callback.
//
// Authored fields:
//   callbacks  calls made on every raise, before the run-time listeners (see AuthoredCall)
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/EventList.h"
#include "game/foundation/helpers/AuthoredCall.h"

namespace hoophop {

class VoidEventSO : public engine::Asset {
    HH_ASSET(VoidEventSO)
public:
    using Call = engine::Callback<>;
    VoidEventSO() : _event(std::make_unique<engine::EventList<>>()) {}

    // Neither checks that the list exists: a channel without one fails here.
    void AddListener(Call call);
    void RemoveListener(const Call& call);
    // Raises the channel; a channel without a list does nothing.
    void Invoke();

    // Content and tests can drop the list to model a broken asset.
    void DropEventList() { _event.reset(); }
    engine::EventList<>* Event() { return _event.get(); }

    std::vector<AuthoredCall> callbacks;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::unique_ptr<engine::EventList<>> _event;
};

} // namespace hoophop
