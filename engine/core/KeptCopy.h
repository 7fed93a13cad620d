#pragma once
// A copy of a list of authored calls, for running them while a call may change the list it came
// from (or destroy its owner). The copy goes into room kept for every list of its kind, one for
// each run inside another's calls, and is written over the copies made there before (none is
// destroyed, so their texts keep their room): a list no longer than one run before copies
// without allocating, which matters because such lists run in play (a basket's, a screen's).
//
//     KeptCopy<engine::Binding> calls(onEnable);
//     for (const engine::Binding& b : calls) b.Call();
//
// Prepare(list), as the list's owner joins the scene, makes that room before play: the first
// run of a list in the process (the win's, a screen shown for the first time) then copies into
// room it has had, at any of the first PREPARED_DEPTH nestings. A scene is often built from
// inside a run (a menu button's click builds the level): the copies being run then get their
// room as their runs end, still in that frame.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class KeptCopy {
public:
    static constexpr size_t PREPARED_DEPTH = 4;

    explicit KeptCopy(const std::vector<T>& list) : _count(list.size()) {
        Room& room = TheRoom();
        if (room.depth == room.copies.size()) room.copies.emplace_back();
        _copy = &room.copies[room.depth++];
        Fill(*_copy, list);
    }
    ~KeptCopy() {
        Room& room = TheRoom();
        --room.depth;
        for (const Pending& p : room.pending)
            if (p.below > room.depth) Fill(room.copies[room.depth], p.list);
        if (room.depth == 0) room.pending.clear();
    }
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    const T* begin() const { return _copy->data(); }
    const T* end() const { return _copy->data() + _count; }

    // Room for a copy of `list` (its entries' texts included) at each of the next PREPARED_DEPTH
    // nestings; the copies being run now are left as they are.
    static void Prepare(const std::vector<T>& list) {
        Room& room = TheRoom();
        while (room.copies.size() < room.depth + PREPARED_DEPTH) room.copies.emplace_back();
        for (size_t d = room.depth; d < room.depth + PREPARED_DEPTH; ++d) Fill(room.copies[d], list);
        // The copies below are being run: written over now, they would change under their runs.
        if (room.depth > 0) room.pending.push_back({list, room.depth});
    }

private:
    struct Pending {
        std::vector<T> list;
        size_t below; // the copies under this depth still need its room
    };
    struct Room {
        std::deque<std::vector<T>> copies; // a deque: a deeper run moves none of the others
        size_t depth = 0;
        std::vector<Pending> pending; // prepared during runs, for the copies those runs hold
    };
    static Room& TheRoom() {
        // process-wide: room reused by runs made from runs, written over before each use
        thread_local Room room;
        return room;
    }
    static void Fill(std::vector<T>& copy, const std::vector<T>& list) {
        if (copy.size() < list.size()) copy.resize(list.size());
        std::copy(list.begin(), list.end(), copy.begin());
    }

    std::vector<T>* _copy;
    size_t _count;
};

} // namespace engine
