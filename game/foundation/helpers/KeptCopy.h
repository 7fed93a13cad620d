#pragma once
// A copy of a list of authored calls, for running them while a call may change the list it came
// from (or destroy its owner). The copy goes into room kept for every list of its kind, one for
// each run inside another's calls, and is written over the copies made there before (none is
// destroyed, so their texts keep their room): a list no longer than one run before copies
// without allocating, which matters because such lists run in play (a basket's, a screen's).
//
//     KeptCopy<engine::Binding> calls(onEnable);
//     for (const engine::Binding& b : calls) b.Call();
#include <algorithm>
#include <deque>
#include <vector>

namespace hoophop {

template <class T>
class KeptCopy {
public:
    explicit KeptCopy(const std::vector<T>& list) : _count(list.size()) {
        Room& room = TheRoom();
        if (room.depth == room.copies.size()) room.copies.emplace_back();
        _copy = &room.copies[room.depth++];
        if (_copy->size() < list.size()) _copy->resize(list.size());
        std::copy(list.begin(), list.end(), _copy->begin());
    }
    ~KeptCopy() { --TheRoom().depth; }
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    const T* begin() const { return _copy->data(); }
    const T* end() const { return _copy->data() + _count; }

private:
    struct Room {
        std::deque<std::vector<T>> copies; // a deque: a deeper run moves none of the others
        size_t depth = 0;
    };
    static Room& TheRoom() {
        // process-wide: room reused by runs made from runs, written over before each use
        thread_local Room room;
        return room;
    }

    std::vector<T>* _copy;
    size_t _count;
};

} // namespace hoophop
