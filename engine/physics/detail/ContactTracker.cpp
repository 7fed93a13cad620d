#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

ContactEvent MakeEvent(ContactType type, const TouchingPair& p) {
    ContactEvent e;
    e.type = type;
    e.a = p.a;
    e.b = p.b;
    if (!p.trigger) {
        e.point = p.point;
        e.normal = p.normal;
    }
    return e;
}

ContactType Enter(bool trigger) { return trigger ? ContactType::TriggerEnter : ContactType::CollisionEnter; }
ContactType Stay(bool trigger) { return trigger ? ContactType::TriggerStay : ContactType::CollisionStay; }
ContactType Exit(bool trigger) { return trigger ? ContactType::TriggerExit : ContactType::CollisionExit; }

} // namespace

void ContactTracker::Update(std::vector<TouchingPair>& current, std::vector<ContactEvent>& events) {
    events.clear();
    std::sort(current.begin(), current.end(), [](const TouchingPair& l, const TouchingPair& r) {
        return l.Key() != r.Key() ? l.Key() < r.Key() : l.distance < r.distance;
    });
    // Several manifolds (or a manifold and a carried-over sleeping pair) may name one pair; the
    // deepest contact sorts first and wins.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const TouchingPair& l, const TouchingPair& r) { return l.Key() == r.Key(); }),
                  current.end());

    size_t i = 0;
    size_t j = 0;
    while (i < _touching.size() || j < current.size()) {
        if (j == current.size() || (i < _touching.size() && _touching[i].Key() < current[j].Key())) {
            events.push_back(MakeEvent(Exit(_touching[i].trigger), _touching[i]));
            ++i;
        } else if (i == _touching.size() || current[j].Key() < _touching[i].Key()) {
            events.push_back(MakeEvent(Enter(current[j].trigger), current[j]));
            ++j;
        } else {
            const TouchingPair& was = _touching[i];
            const TouchingPair& now = current[j];
            if (was.trigger != now.trigger) {
                // A side became or stopped being a trigger while touching: the old kind of
                // contact ends and the new one begins.
                events.push_back(MakeEvent(Exit(was.trigger), was));
                events.push_back(MakeEvent(Enter(now.trigger), now));
            } else if (now.trigger || now.sendStay) {
                events.push_back(MakeEvent(Stay(now.trigger), now));
            }
            ++i;
            ++j;
        }
    }
    // (type, a, b) names at most one event, so a plain sort gives the one order (and, unlike a
    // stable sort, needs no buffer of its own).
    std::sort(events.begin(), events.end(), [](const ContactEvent& l, const ContactEvent& r) {
        if (l.type != r.type) {
            return l.type < r.type;
        }
        return l.a != r.a ? l.a < r.a : l.b < r.b;
    });
    std::swap(_touching, current);
    current.clear();
}

bool ContactTracker::IsTouching(ObjectId a, ObjectId b) const {
    if (a > b) {
        std::swap(a, b);
    }
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    auto it = std::lower_bound(_touching.begin(), _touching.end(), key,
                               [](const TouchingPair& p, std::uint64_t k) { return p.Key() < k; });
    return it != _touching.end() && it->Key() == key;
}

void ContactTracker::Forget(ObjectId id) {
    std::erase_if(_touching, [id](const TouchingPair& p) { return p.a == id || p.b == id; });
}

} // namespace engine
