#include "app/RoundDump.h"

namespace app {

// NOTE: filled in as the subsystem's components land.
void DumpBots(Json& out) {
    out["cells"] = nullptr;
    out["listed"] = nullptr;
    out["bots"] = nullptr;
    out["banner"] = nullptr;
    out["botSteps"] = nullptr;
}

}  // namespace app
