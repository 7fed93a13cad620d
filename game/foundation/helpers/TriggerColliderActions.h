#pragma once
// The contact relay: turns the contact notifications of its own object's collider into six
// events anyone may subscribe to, so a component elsewhere (the hoop, the player, the enemy, the
// finish platform) hears the contacts of a child collider. No logic of its own.
//
// Subscribing and unsubscribing replace an event's list as a whole, and a raise walks the list
// as it stood when it began, so a change made during a raise takes effect from the next raise.
#include <memory>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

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
        auto next = std::make_shared<std::vector<CallType>>(*_calls);
        next->push_back(std::move(call));
        _calls = std::move(next);
    }
    // Removes the most recent equal registration; nothing when there is none.
    void Unsubscribe(const CallType& call) {
        auto next = std::make_shared<std::vector<CallType>>(*_calls);
        for (auto it = next->rbegin(); it != next->rend(); ++it)
            if (*it == call) {
                next->erase(std::next(it).base());
                _calls = std::move(next);
                return;
            }
    }
    void Raise(engine::SceneObject* sender, Arg arg) const {
        auto settled = _calls; // the list as it stands now
        for (const auto& c : *settled)
            if (c && c.TargetAlive()) c(sender, arg);
    }
    size_t Count() const { return _calls->size(); }

private:
    std::shared_ptr<const std::vector<CallType>> _calls = std::make_shared<std::vector<CallType>>();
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
