#pragma once
// An int kept in the preferences store. The store is read at most once, at the first read;
// every write goes to the store at once, unless the writer says when it may be stored instead
// (PreferencesStore::Due: by the end of the frame, or with the next store).
//
// The stored value comes from outside the game (a save can be edited or damaged), so a value
// may be given the range the game can use: a stored value outside it is said on the error log
// and read as the nearest end of the range; writes are kept inside it, and Add saturates at its
// ends instead of overflowing.
#include <climits>
#include <optional>
#include <string>

#include "engine/platform/PreferencesStore.h"

namespace hoophop {

class PersistentInt {
public:
    PersistentInt(std::string key, int defaultValue, int min = INT_MIN, int max = INT_MAX)
        : _key(std::move(key)), _default(defaultValue), _min(min), _max(max) {}

    using Due = engine::PreferencesStore::Due;

    int Value();
    // Stored at once, or kept back until `later` says.
    void SetValue(int value, std::optional<Due> later = std::nullopt);
    // value + delta, held inside the range, and stored the same way.
    void Add(long long delta, std::optional<Due> later = std::nullopt);
    const std::string& Key() const { return _key; }
    bool Loaded() const { return _loaded; }
    int Min() const { return _min; }
    int Max() const { return _max; }

private:
    int Clamped(long long value) const;

    std::string _key;
    int _value = 0;
    bool _loaded = false;
    int _default;
    int _min;
    int _max;
};

} // namespace hoophop
