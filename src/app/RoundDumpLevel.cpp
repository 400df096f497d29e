#include "app/RoundDump.h"

namespace app {

// NOTE: filled in as the subsystem's components land.
void DumpLevel(Json& out) {
    out["maze"] = nullptr;
    out["grid"] = nullptr;
    out["loading"] = nullptr;
    out["activation"] = nullptr;
    out["zone"] = nullptr;
    out["traps"] = nullptr;
}

}  // namespace app
