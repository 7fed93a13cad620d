#pragma once
// The engine's serializable multicast list: callbacks authored with an asset or a scene object
// (kept with the content) and callbacks added at run time. Raising it settles the list first:
// a callback added or removed during a raise is first affected on the next raise (SettledCopy,
// which also keeps the room a raise copies into, made as the list is added to). A failure in a
// callback is not caught here; it ends the raise and travels back to the raiser.
#include <algorithm>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/SettledCopy.h"

namespace engine {

template <class... Args>
class EventList {
public:
    using CallbackType = Callback<Args...>;

    void AddListener(CallbackType call) {
        _runtime.push_back(std::move(call));
        SettledCopy<CallbackType>::KeepRoom(_authored.size() + _runtime.size());
    }
    // Removes every registration equal to the callback.
    void RemoveListener(const CallbackType& call) {
        _runtime.erase(std::remove(_runtime.begin(), _runtime.end(), call), _runtime.end());
    }
    void AddAuthored(CallbackType call) {
        _authored.push_back(std::move(call));
        SettledCopy<CallbackType>::KeepRoom(_authored.size() + _runtime.size());
    }

    void Invoke(Args... args) const {
        SettledCopy<CallbackType> settled(_authored, _runtime);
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
