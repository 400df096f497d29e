#include "profile/Content.h"

namespace game {

void Content::Set(uint32_t num) {
    contentNum_ = num;
    SetEvent.Invoke();
}

}  // namespace game
