#include "app/RoundDump.h"

namespace app {

// NOTE: filled in as the subsystem's components land.
void DumpEconomy(Json& out) {
    out["round"] = nullptr;
}

}  // namespace app
