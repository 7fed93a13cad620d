#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void BrowserStorage::Persist() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.persistStore) Module.persistStore(); });
#endif
}

} // namespace engine
