#include "content/RoundSetup.h"

namespace game {

RoundSetup& TheRoundSetup() {
    static RoundSetup setup;
    return setup;
}

}  // namespace game
