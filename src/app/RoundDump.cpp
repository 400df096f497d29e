#include "app/RoundDump.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "content/RoundSetup.h"
#include "platform/Time.h"

namespace app {

double Num(float v) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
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
