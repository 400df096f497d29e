#include "app/RoundDump.h"

namespace app {

// NOTE: filled in as the subsystem's components land.
void DumpView(Json& out) {
    out["view"] = nullptr;
}

}  // namespace app
