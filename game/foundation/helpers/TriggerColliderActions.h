#pragma once
// The contact relay: turns the contact notifications of its own object's collider into six
// events anyone may subscribe to, so a component elsewhere (the hoop, the player, the enemy, the
// finish platform) hears the contacts of a child collider. No logic of its own.
//
// A raise walks the list as it stood when it began (a copy in kept room, engine/core/SettledCopy),
// so a change made during a raise takes effect from the next raise.
#include <iterator>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SettledCopy.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace engine {
class Collider;
struct Collision;
} // namespace engine

namespace hoophop {

template <class Arg>
class RelayEvent {
public:
    using CallType = engine::Callback<engine::SceneObject*, Arg>;

    void Subscribe(CallType call) {
        _calls.push_back(std::move(call));
        engine::SettledCopy<CallType>::KeepRoom(_calls.size());
    }
    // Removes the most recent equal registration; nothing when there is none.
    void Unsubscribe(const CallType& call) {
        for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
            if (*it == call) {
                _calls.erase(std::next(it).base());
                return;
            }
    }
    // Walks the list as it stands now: a call subscribing or unsubscribing meanwhile counts
    // from the next raise.
    void Raise(engine::SceneObject* sender, Arg arg) const {
        engine::SettledCopy<CallType> settled(_calls);
        for (const auto& c : settled)
            if (c && c.TargetAlive()) c(sender, arg);
    }
    size_t Count() const { return _calls.size(); }

private:
    std::vector<CallType> _calls;
};

class TriggerColliderActions : public engine::Component {
    HH_COMPONENT(TriggerColliderActions)
public:
    RelayEvent<engine::Collider&> TriggerEnter;
    RelayEvent<engine::Collider&> TriggerStay;
    RelayEvent<engine::Collider&> TriggerExit;
    RelayEvent<const engine::Collision&> CollisionEnter;
    RelayEvent<const engine::Collision&> CollisionExit;
    RelayEvent<const engine::Collision&> CollisionStay;

    engine::Collider* Collider() const;

    void OnTriggerEnter(engine::Collider& other) override { TriggerEnter.Raise(&Object(), other); }
    void OnTriggerStay(engine::Collider& other) override { TriggerStay.Raise(&Object(), other); }
    void OnTriggerExit(engine::Collider& other) override { TriggerExit.Raise(&Object(), other); }
    void OnCollisionEnter(const engine::Collision& c) override { CollisionEnter.Raise(&Object(), c); }
    void OnCollisionStay(const engine::Collision& c) override { CollisionStay.Raise(&Object(), c); }
    void OnCollisionExit(const engine::Collision& c) override { CollisionExit.Raise(&Object(), c); }

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::Component> _collider;
};

} // namespace hoophop
