#include "engine/physics/detail/ContactDispatcher.h"

#include <algorithm>
#include <array>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool IsTrigger(ContactType type) {
    return type == ContactType::TriggerEnter || type == ContactType::TriggerStay || type == ContactType::TriggerExit;
}

const char* PhaseOf(ContactType type) {
    switch (type) {
    case ContactType::TriggerEnter: return "OnTriggerEnter";
    case ContactType::TriggerStay: return "OnTriggerStay";
    case ContactType::TriggerExit: return "OnTriggerExit";
    case ContactType::CollisionEnter: return "OnCollisionEnter";
    case ContactType::CollisionStay: return "OnCollisionStay";
    case ContactType::CollisionExit: return "OnCollisionExit";
    }
    return "contact";
}

} // namespace

// One side of a contact. Only the collider is held, by handle: a callback may destroy or
// disable it, and its body and the objects are looked up afresh from it.
struct ContactDispatcher::Side {
    Handle<Collider> collider;

    // The collider while it still takes part: alive and in the world.
    Collider* Live() const {
        Collider* c = collider.Get();
        return c != nullptr && c->InWorld() ? c : nullptr;
    }
    static Rigidbody* BodyOf(const Collider& c) { return c._link.body.Get(); }
    // Whether a component of the receiver may hear what happens to `own`: the collider itself
    // and its rigid body never do (their contact handlers are final and empty).
    static bool Deaf(const Component& c, const Collider& own) { return &c == &own || &c == BodyOf(own); }
    static bool HasEars(const SceneObject& receiver, const Collider& own) {
        return std::any_of(receiver.Components().begin(), receiver.Components().end(),
                           [&](const auto& c) { return c->IsAlive() && !Deaf(*c, own); });
    }
    // HasEars for the object a collider's collisions go to, looked up again only when the scene
    // changed (a component attached, destroyed, enabled or disabled, an object re-parented).
    static bool HeardInCollisions(Collider& c) {
        const uint64_t version = c.Object().GetScene().Version();
        if (c._link.earsVersion != version) {
            c._link.ears = HasEars(*Resolve(c, Receiver::BodyOrObject), c);
            c._link.earsVersion = version;
        }
        return c._link.ears;
    }
    static SceneObject* Resolve(const Collider& c, Receiver which) {
        Rigidbody* body = BodyOf(c);
        switch (which) {
        case Receiver::Object: return &c.Object();
        case Receiver::Body: return body != nullptr ? &body->Object() : nullptr;
        case Receiver::BodyOrObject: break;
        }
        return body != nullptr ? &body->Object() : &c.Object();
    }
};

template <class F>
void ContactDispatcher::Deliver(const Side& a, const Side& b, bool sideA, Receiver which, const char* phase,
                                F&& call) const {
    const Collider* own = (sideA ? a : b).Live();
    SceneObject* receiver = own != nullptr ? Side::Resolve(*own, which) : nullptr;
    if (receiver == nullptr) {
        return;
    }
    // Components as they stand now; one added by a callback hears the next event. A live
    // object loses no component during a dispatch (deferred destruction), so indices hold.
    const size_t count = receiver->Components().size();
    for (size_t i = 0; i < count; ++i) {
        Collider* ca = a.Live();
        Collider* cb = b.Live();
        if (ca == nullptr || cb == nullptr || Side::Resolve(sideA ? *ca : *cb, which) != receiver ||
            i >= receiver->Components().size()) {
            return; // a callback destroyed or disabled one side, or the receiver with it
        }
        Component* c = receiver->Components()[i].get();
        if (!c->IsAlive() || Side::Deaf(*c, sideA ? *ca : *cb)) {
            continue;
        }
        Collider& other = sideA ? *cb : *ca;
        Guard(c, phase, [&] { call(*c, other); });
    }
}

void ContactDispatcher::DispatchTrigger(const ContactEvent& e, const Side& a, const Side& b) const {
    // Each side's collider object and body object, each object once.
    struct Target {
        bool sideA;
        Receiver which;
        SceneObject* object;
    };
    const Collider& ca = *a.collider;
    const Collider& cb = *b.collider;
    std::array<Target, 4> all{Target{true, Receiver::Object, Side::Resolve(ca, Receiver::Object)},
                              Target{true, Receiver::Body, Side::Resolve(ca, Receiver::Body)},
                              Target{false, Receiver::Object, Side::Resolve(cb, Receiver::Object)},
                              Target{false, Receiver::Body, Side::Resolve(cb, Receiver::Body)}};
    std::array<Target, 4> targets{};
    size_t count = 0;
    for (const Target& t : all) {
        const bool seen = std::any_of(targets.begin(), targets.begin() + count,
                                      [&](const Target& x) { return x.object == t.object; });
        if (t.object != nullptr && !seen) {
            targets[count++] = t;
        }
    }

    const char* phase = PhaseOf(e.type);
    const ContactType type = e.type;
    for (size_t i = 0; i < count; ++i) {
        Deliver(a, b, targets[i].sideA, targets[i].which, phase, [type](Component& c, Collider& other) {
            switch (type) {
            case ContactType::TriggerEnter: c.OnTriggerEnter(other); break;
            case ContactType::TriggerStay: c.OnTriggerStay(other); break;
            default: c.OnTriggerExit(other); break;
            }
        });
    }
}

void ContactDispatcher::DispatchCollision(const ContactEvent& e, const Side& a, const Side& b) const {
    const char* phase = PhaseOf(e.type);
    SceneObject* first = nullptr;
    for (int side = 0; side < 2; ++side) {
        const bool sideA = side == 0;
        Collider* own = (sideA ? a : b).Live();
        Collider* other = (sideA ? b : a).Live();
        if (own == nullptr || other == nullptr) {
            return;
        }
        SceneObject* receiver = Side::Resolve(*own, Receiver::BodyOrObject);
        if (!sideA && receiver == first) {
            continue; // one object on both sides hears it once
        }
        first = receiver;
        if (!Side::HeardInCollisions(*own)) {
            continue; // nobody there to hear it: no record to build
        }
        Collision& record = _record;
        record.otherObject = Side::Resolve(*other, Receiver::BodyOrObject);
        record.collider = other;
        record.rigidbody = Side::BodyOf(*other);
        // The world gives b's velocity minus a's and a normal pushing a out of b.
        record.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
        record.contacts.clear();
        record.contacts.push_back({e.point, sideA ? e.normal : -e.normal});
        const ContactType type = e.type;
        Deliver(a, b, sideA, Receiver::BodyOrObject, phase, [type, &record](Component& c, Collider&) {
            switch (type) {
            case ContactType::CollisionEnter: c.OnCollisionEnter(record); break;
            case ContactType::CollisionStay: c.OnCollisionStay(record); break;
            default: c.OnCollisionExit(record); break;
            }
        });
    }
}

void ContactDispatcher::Dispatch(const std::vector<ContactEvent>& events) const {
    // Within a type the events run in rising order of a.
    std::size_t cursorA = 0;
    std::size_t cursorB = 0;
    for (const ContactEvent& e : events) {
        Collider* ca = _system.Find(e.a, cursorA);
        Collider* cb = _system.Find(e.b, cursorB);
        if (ca == nullptr || cb == nullptr || !ca->InWorld() || !cb->InWorld()) {
            continue; // removed or disabled by an earlier callback of this dispatch
        }
        const Rigidbody* bodyA = ca->_link.body.Get();
        if (bodyA != nullptr && bodyA == cb->_link.body.Get()) {
            continue; // two parts of one body
        }
        if (!IsTrigger(e.type) && !Side::HeardInCollisions(*ca) && !Side::HeardInCollisions(*cb)) {
            continue; // nobody on either side to hear it
        }
        const Side a{Handle<Collider>(ca)};
        const Side b{Handle<Collider>(cb)};
        if (IsTrigger(e.type)) {
            DispatchTrigger(e, a, b);
        } else {
            DispatchCollision(e, a, b);
        }
    }
}

} // namespace engine
