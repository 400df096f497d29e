#include "player/PlayerRumble.h"

#include <string>

#include "platform/Content.h"
#include "platform/haptics/Haptics.h"

namespace game {
namespace {

struct Buzz {
    float strength;
    int ms;
};

Buzz Read(const platform::ContentFile& f, const std::string& key) {
    return {f.Get<float>(key + "/strength"), f.Get<int>(key + "/ms")};
}

}  // namespace

void PlayerRumble(const char* moment) {
    static const platform::ContentFile f = platform::ContentFile::Load("haptics");
    static const Buzz hit = Read(f, "hit");
    static const Buzz death = Read(f, "death");
    const Buzz& b = std::string(moment) == "death" ? death : hit;
    platform::Haptics::Rumble(b.strength, b.ms);
}

}  // namespace game
