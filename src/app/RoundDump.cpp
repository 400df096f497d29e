#include "app/RoundDump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "content/RoundSetup.h"
#include "platform/Numbers.h"
#include "platform/Time.h"

namespace app {

double Num(float v) {
    if (!std::isfinite(v)) return v;
    return std::strtod(platform::ShortestText(v).c_str(), nullptr);
}

Json DumpRound() {
    Json out = Json::object();
    out["frame"] = platform::Time::frameCount();
    out["difficulty"] = game::TheRoundSetup().difficulty;
    DumpLevel(out);
    DumpPlayer(out);
    DumpBots(out);
    DumpView(out);
    DumpEconomy(out);
    return out;
}

bool WriteRoundDump(const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << DumpRound().dump(2) << '\n';
    file.flush();
    if (!file) {
        std::fprintf(stderr, "mazerace: could not write the round dump to %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace app
