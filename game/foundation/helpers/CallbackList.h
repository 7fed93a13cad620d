#pragma once
// The game's own notification list. It never holds two equal callbacks, walks the live list
// (a callback registered during a call is reached in the same call; one removed at or before
// the current position makes the next one be skipped), and catches each callback's failure,
// logs it and goes on with the rest.
#include <exception>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"

namespace hoophop {

template <class... Args>
class CallbackList {
public:
    using CallType = engine::Callback<Args...>;

    void Register(CallType call) {
        for (const auto& c : _calls)
            if (c == call) return;
        _calls.push_back(std::move(call));
    }
    void Unregister(const CallType& call) {
        for (auto it = _calls.begin(); it != _calls.end(); ++it)
            if (*it == call) {
                _calls.erase(it);
                return;
            }
    }
    void UnregisterAll() { _calls.clear(); }
    size_t Count() const { return _calls.size(); }

    void Call(Args... args) {
        for (size_t position = 0; position < _calls.size(); ++position) {
            // Copy: the callback may unregister itself and shift the list under us.
            CallType call = _calls[position];
            // A callback whose target has been destroyed counts as an empty entry.
            if (!call || !call.TargetAlive()) continue;
            try {
                call(args...);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("callback failed: ") + e.what());
            } catch (...) {
                engine::Log::Error("callback failed with an unknown error");
            }
        }
    }

private:
    std::vector<CallType> _calls;
};

} // namespace hoophop
