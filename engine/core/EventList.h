#pragma once
// The engine's serializable multicast list: callbacks authored with an asset or a scene object
// (kept with the content) and callbacks added at run time. Raising it settles the list first:
// a callback added or removed during a raise is first affected on the next raise. A failure in a
// callback is not caught here; it ends the raise and travels back to the raiser.
//
// A raise copies the settled list into room kept for every list of its kind, one buffer for each
// raise running inside another. Adding to a list makes that room (for its size, at the next
// PREPARED_DEPTH nestings) as the scene is built, so the first raise of a list in play (the win's)
// copies into room it has had. A list added to during a raise (a scene built by a raise) has the
// raises' own buffers grown as those raises end.
#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

template <class... Args>
class EventList {
public:
    using CallbackType = Callback<Args...>;

    static constexpr size_t PREPARED_DEPTH = 4;

    void AddListener(CallbackType call) {
        _runtime.push_back(std::move(call));
        KeepRoom();
    }
    // Removes every registration equal to the callback.
    void RemoveListener(const CallbackType& call) {
        _runtime.erase(std::remove(_runtime.begin(), _runtime.end(), call), _runtime.end());
    }
    void AddAuthored(CallbackType call) {
        _authored.push_back(std::move(call));
        KeepRoom();
    }

    void Invoke(Args... args) const {
        Room& room = TheRoom();
        if (room.depth == room.buffers.size()) room.buffers.emplace_back();
        std::vector<CallbackType>& settled = room.buffers[room.depth];
        settled.clear(); // a copy cut short by a failure to copy leaves nothing behind
        settled.insert(settled.end(), _authored.begin(), _authored.end());
        settled.insert(settled.end(), _runtime.begin(), _runtime.end());
        struct Level {
            Room& room;
            std::vector<CallbackType>& settled;
            Level(Room& r, std::vector<CallbackType>& s) : room(r), settled(s) { ++room.depth; }
            // Emptied after the raise (or its failure), so no copy keeps a target's life token.
            ~Level() {
                settled.clear();
                --room.depth;
                if (settled.capacity() < room.pendingNeed) settled.reserve(room.pendingNeed);
                if (room.depth == 0) room.pendingNeed = 0;
            }
        } level(room, settled);
        for (const auto& call : settled) {
            if (!call || !call.TargetAlive()) continue;
            call(args...);
        }
    }

    size_t RuntimeCount() const { return _runtime.size(); }
    size_t AuthoredCount() const { return _authored.size(); }

private:
    struct Room {
        std::deque<std::vector<CallbackType>> buffers; // a deeper raise moves none above
        size_t depth = 0;
        size_t pendingNeed = 0; // room asked for during raises, for the buffers those raises hold
    };
    static Room& TheRoom() {
        // process-wide: room reused by raises made from raises, emptied after each use
        thread_local Room room;
        return room;
    }
    void KeepRoom() const {
        Room& room = TheRoom();
        const size_t need = _authored.size() + _runtime.size();
        while (room.buffers.size() < room.depth + PREPARED_DEPTH) room.buffers.emplace_back();
        for (size_t d = room.depth; d < room.depth + PREPARED_DEPTH; ++d) {
            std::vector<CallbackType>& buffer = room.buffers[d];
            if (buffer.capacity() < need) buffer.reserve(std::max(need, buffer.capacity() * 2));
        }
        // The buffers below are being walked: grown now, they would move under their raises.
        if (room.depth > 0) room.pendingNeed = std::max(room.pendingNeed, need);
    }

    std::vector<CallbackType> _authored;
    std::vector<CallbackType> _runtime;
};

} // namespace engine
