#pragma once
// The callbacks a raise walks: its list (or lists) as they stood when the raise began, so that a
// callback added or removed meanwhile is first affected on the next raise. The copy goes into
// room kept for every list of its kind, one buffer for each raise running inside another, and is
// emptied when the raise ends (or fails), so no copy keeps a target's life token.
//
// A list makes that room as it is added to (KeepRoom, for its size, at the next PREPARED_DEPTH
// nestings), which happens as the scene is built: the first raise of a list in play (the win's)
// copies into room it has had. Room asked for during a raise (a scene built by a raise) is given
// to the raises' own buffers as those raises end.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class CallbackType>
class SettledCopy {
public:
    static constexpr size_t PREPARED_DEPTH = 4;
    using List = std::vector<CallbackType>;

    explicit SettledCopy(const List& first, const List& second = {}) : _room(TheRoom()) {
        if (_room.depth == _room.buffers.size()) _room.buffers.emplace_back();
        _list = &_room.buffers[_room.depth];
        _list->clear(); // a copy cut short by a failure to copy leaves nothing behind
        _list->insert(_list->end(), first.begin(), first.end());
        _list->insert(_list->end(), second.begin(), second.end());
        ++_room.depth;
    }
    ~SettledCopy() {
        _list->clear();
        --_room.depth;
        if (_list->capacity() < _room.pendingNeed) _list->reserve(_room.pendingNeed);
        if (_room.depth == 0) _room.pendingNeed = 0;
    }
    SettledCopy(const SettledCopy&) = delete;
    SettledCopy& operator=(const SettledCopy&) = delete;

    typename List::const_iterator begin() const { return _list->begin(); }
    typename List::const_iterator end() const { return _list->end(); }

    // Room for a raise of a list of `need` callbacks at each of the next PREPARED_DEPTH nestings.
    static void KeepRoom(size_t need) {
        Room& room = TheRoom();
        while (room.buffers.size() < room.depth + PREPARED_DEPTH) room.buffers.emplace_back();
        for (size_t d = room.depth; d < room.depth + PREPARED_DEPTH; ++d) {
            List& buffer = room.buffers[d];
            if (buffer.capacity() < need) buffer.reserve(std::max(need, buffer.capacity() * 2));
        }
        // The buffers below are being walked: grown now, they would move under their raises.
        if (room.depth > 0) room.pendingNeed = std::max(room.pendingNeed, need);
    }

private:
    struct Room {
        std::deque<List> buffers; // a deque: a deeper raise moves none above
        size_t depth = 0;
        size_t pendingNeed = 0; // room asked for during raises, for the buffers those raises hold
    };
    static Room& TheRoom() {
        // process-wide: room reused by raises made from raises, emptied after each use
        thread_local Room room;
        return room;
    }

    Room& _room;
    List* _list;
};

} // namespace engine
