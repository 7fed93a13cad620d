/*
 * Keeps an int in memory beside its preferences entry, with _loaded deciding whether a read goes
 * to the store.
 */
#include "game/flow/helpers/PersistentInt.h"

#include "engine/platform/Platform.h"

namespace hoophop {

int PersistentInt::Value() {
    if (!_loaded) {
        _value = engine::Platform::Prefs().GetInt(_key, _default);
        _loaded = true;
    }
    return _value;
}

void PersistentInt::SetValue(int value) {
    // _loaded is left as it was, so a first Value() after this still reads the store and
    // overwrites _value.
    _value = value;
    engine::Platform::Prefs().SetInt(_key, value);
}

} // namespace hoophop
