#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void BrowserStorage::Persist() {
#ifdef __EMSCRIPTEN__
    // JavaScript inside: the C++ formatter would break it.
    // clang-format off
    EM_ASM({ if (Module.persistStore) Module.persistStore(); });
    // clang-format on
#endif
}

} // namespace engine
