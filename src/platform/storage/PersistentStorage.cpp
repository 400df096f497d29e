#include "platform/storage/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistentStorage::Persist() {
#ifdef __EMSCRIPTEN__
    // The page's storage script (web/storage.js) owns the mount and the write queue.
    EM_ASM(if (Module.persistentStorage) Module.persistentStorage.persist(););
#endif
}

}  // namespace platform
