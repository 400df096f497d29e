#include "scenes/DEBUG.h"

#include "platform/Objects.h"
#include "profile/Data.h"

namespace game {

void DEBUG::MyDebug() {
    // Through SetUnlocked, which lengthens short flags instead of writing past them.
    Data* data = platform::FindObjectOfType<Data>();
    for (uint32_t i = 1; i <= 3; ++i) data->SetUnlocked(i, true);
}

}  // namespace game
