#include "game/foundation/helpers/PersistentInt.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace hoophop {

int PersistentInt::Clamped(long long value) const { return int(value < _min ? _min : value > _max ? _max : value); }

int PersistentInt::Value() {
    if (!_loaded) {
        int stored = engine::Platform::Prefs().GetInt(_key, _default);
        _value = Clamped(stored);
        _loaded = true;
        if (_value != stored)
            engine::Log::Error("Stored \"" + _key + "\" " + std::to_string(stored) + " is outside " +
                               std::to_string(_min) + ".." + std::to_string(_max) + "; using " +
                               std::to_string(_value));
    }
    return _value;
}

void PersistentInt::SetValue(int value, std::optional<Due> later) {
    _value = Clamped(value);
    _loaded = true;
    auto& prefs = engine::Platform::Prefs();
    if (later) prefs.SetIntLater(_key, _value, *later);
    else prefs.SetInt(_key, _value);
}

void PersistentInt::Add(long long delta, std::optional<Due> later) {
    // A step of 2^32 crosses the whole int range: any longer one ends at the same end, and the
    // sum stays far from the limits of 64 bits.
    constexpr long long WHOLE_RANGE = 1LL << 32;
    delta = delta > WHOLE_RANGE ? WHOLE_RANGE : delta < -WHOLE_RANGE ? -WHOLE_RANGE : delta;
    SetValue(Clamped(Value() + delta), later);
}

} // namespace hoophop
