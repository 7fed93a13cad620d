#pragma once
// The engine's serializable multicast list: callbacks authored with an asset or a scene object
// (kept with the content) and callbacks added at run time. Raising it settles the list first:
// a callback added or removed during a raise is first affected on the next raise. A failure in a
// callback is not caught here; it ends the raise and travels back to the raiser.
#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

template <class... Args>
class EventList {
public:
    using CallbackType = Callback<Args...>;

    void AddListener(CallbackType call) { _runtime.push_back(std::move(call)); }
    // Removes every registration equal to the callback.
    void RemoveListener(const CallbackType& call) {
        _runtime.erase(std::remove(_runtime.begin(), _runtime.end(), call), _runtime.end());
    }
    void AddAuthored(CallbackType call) { _authored.push_back(std::move(call)); }

    void Invoke(Args... args) const {
        // The settled copy goes into room kept for every list of this kind, one buffer for each
        // raise running inside another, so a raise in play copies into room it has had before.
        // process-wide: room reused by raises made from raises, emptied after each use
        thread_local std::deque<std::vector<CallbackType>> buffers; // a deeper raise moves none above
        thread_local size_t depth = 0;
        if (depth == buffers.size()) buffers.emplace_back();
        std::vector<CallbackType>& settled = buffers[depth];
        settled.clear(); // a copy cut short by a failure to copy leaves nothing behind
        settled.insert(settled.end(), _authored.begin(), _authored.end());
        settled.insert(settled.end(), _runtime.begin(), _runtime.end());
        struct Level {
            std::vector<CallbackType>& settled;
            explicit Level(std::vector<CallbackType>& s) : settled(s) { ++depth; }
            // Emptied after the raise (or its failure), so no copy keeps a target's life token.
            ~Level() {
                settled.clear();
                --depth;
            }
        } level(settled);
        for (const auto& call : settled) {
            if (!call || !call.TargetAlive()) continue;
            call(args...);
        }
    }

    size_t RuntimeCount() const { return _runtime.size(); }
    size_t AuthoredCount() const { return _authored.size(); }

private:
    std::vector<CallbackType> _authored;
    std::vector<CallbackType> _runtime;
};

} // namespace engine
