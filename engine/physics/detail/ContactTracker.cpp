/*
 * Merges two sorted lists of pairs, last step's and this step's, to tell which pairs began, went
 * on or stopped touching. Update sorts and de-duplicates the incoming pairs, then walks both lists
 * by key, asking the CarryOver about pairs found only in the old one. Events gather in _pending in
 * pair order, and PlaceEvents then writes them out grouped by type. _touching must stay sorted by
 * key between calls, since both the next merge and the binary search in IsTouching rely on it.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// A trigger pair's event keeps ContactEvent's own defaults for point and normal.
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

// Copies what it needs from the pair, so the caller may overwrite or pop that slot right
// afterwards.
void ContactTracker::Emit(ContactType type, const TouchingPair& pair) {
    _pending.push_back({MakeEvent(type, pair), pair.bodyA, pair.bodyB});
}

void ContactTracker::Update(std::vector<TouchingPair>& current, const CarryOver& carry,
                            std::vector<ContactEvent>& events,
                            std::vector<std::pair<const PhysicsBody*, const PhysicsBody*>>& eventBodies) {
    _pending.clear();
    // Key order is also what the merge below walks by; distance only breaks ties, so -0.2 comes
    // before 0.01.
    std::sort(current.begin(), current.end(), [](const TouchingPair& l, const TouchingPair& r) {
        return l.Key() != r.Key() ? l.Key() < r.Key() : l.distance < r.distance;
    });
    // Several manifolds may name one pair; the deepest contact sorts first and wins.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const TouchingPair& l, const TouchingPair& r) { return l.Key() == r.Key(); }),
                  current.end());

    if (current.empty()) {
        // Nothing Bullet looked at touches (a still scene): last step's set, less what ended,
        // stays where it is.
        size_t kept = 0;
        for (size_t i = 0; i < _touching.size(); ++i) {
            TouchingPair& was = _touching[i];
            if (!carry.Keep(was)) {
                Emit(Exit(was.trigger), was);
                continue;
            }
            if (was.trigger || was.sendStay) {
                Emit(Stay(was.trigger), was);
            }
            // Closes the gaps left by ended pairs without reordering, so the set stays sorted.
            if (kept != i) {
                _touching[kept] = was;
            }
            ++kept;
        }
        _touching.resize(kept);
        PlaceEvents(events, eventBodies);
        return;
    }

    // With old pairs (1,2), (3,4) and new pairs (3,4), (5,6), the walk asks Keep about (1,2), may
    // send a stay for (3,4) and sends an enter for (5,6).
    _next.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < _touching.size() || j < current.size()) {
        // The end checks come first, so neither list is indexed past its end.
        if (j == current.size() || (i < _touching.size() && _touching[i].Key() < current[j].Key())) {
            // Keep may edit the pair, so it works on the copy that goes into the new set; if
            // refused, the copy is dropped and the exit is built from the old entry.
            _next.push_back(_touching[i]);
            if (carry.Keep(_next.back())) {
                const TouchingPair& kept = _next.back();
                if (kept.trigger || kept.sendStay) {
                    Emit(Stay(kept.trigger), kept);
                }
            } else {
                _next.pop_back();
                Emit(Exit(_touching[i].trigger), _touching[i]);
            }
            ++i;
        } else if (i == _touching.size() || current[j].Key() < _touching[i].Key()) {
            Emit(Enter(current[j].trigger), current[j]);
            _next.push_back(current[j]);
            ++j;
        } else {
            const TouchingPair& was = _touching[i];
            const TouchingPair& now = current[j];
            if (was.trigger != now.trigger) {
                // A side became or stopped being a trigger while touching: the old kind of
                // contact ends and the new one begins.
                Emit(Exit(was.trigger), was);
                Emit(Enter(now.trigger), now);
            } else if (now.trigger || now.sendStay) {
                Emit(Stay(now.trigger), now);
            }
            // Stored even when no stay was sent, so the next step compares against the latest
            // contact data.
            _next.push_back(now);
            ++i;
            ++j;
        }
    }
    PlaceEvents(events, eventBodies);
    // The old set's storage becomes the scratch list, which is cleared before its next use.
    std::swap(_touching, _next);
    current.clear();
}

void ContactTracker::PlaceEvents(std::vector<ContactEvent>& events,
                                 std::vector<std::pair<const PhysicsBody*, const PhysicsBody*>>& eventBodies) {
    // The walk went in (a, b) order, and a pair makes at most one event of each type, so placing
    // them by type, keeping that order, gives the sort by (type, a, b).
    constexpr std::size_t TYPES = std::size_t(ContactType::CollisionExit) + 1;
    // A counting sort: counts go one slot up, so the running sum turns them into each type's first
    // index. Types 0, 0, 2 give starts 0, 2, 2, so type 2 lands at index 2.
    std::array<std::size_t, TYPES + 1> start{};
    for (const Pending& p : _pending) {
        ++start[std::size_t(p.event.type) + 1];
    }
    for (std::size_t t = 1; t <= TYPES; ++t) {
        start[t] += start[t - 1];
    }
    events.resize(_pending.size());
    eventBodies.resize(_pending.size());
    for (const Pending& p : _pending) {
        const std::size_t at = start[std::size_t(p.event.type)]++;
        events[at] = p.event;
        eventBodies[at] = {p.a, p.b};
    }
}

bool ContactTracker::IsTouching(ObjectId a, ObjectId b) const {
    // Pairs are stored with the smaller id first, so (5,2) must be looked up as (2,5).
    if (a > b) {
        std::swap(a, b);
    }
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    auto it = std::lower_bound(_touching.begin(), _touching.end(), key,
                               [](const TouchingPair& p, std::uint64_t k) { return p.Key() < k; });
    return it != _touching.end() && it->Key() == key;
}

// Erasing keeps the remaining order. If a forgotten pair is reported again later, it counts as new
// and gets an enter.
void ContactTracker::Forget(ObjectId id) {
    std::erase_if(_touching, [id](const TouchingPair& p) { return p.a == id || p.b == id; });
}

} // namespace engine
