#include "app/RoundDump.h"

namespace app {

// NOTE: filled in as the subsystem's components land.
void DumpPlayer(Json& out) {
    out["player"] = nullptr;
    out["camera"] = nullptr;
    out["abilityButton"] = nullptr;
}

}  // namespace app
