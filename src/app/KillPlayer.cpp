#include "app/KillPlayer.h"

#include <memory>
#include <optional>

#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/app/FrameLoop.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHolder.h"

namespace app {

namespace {

struct PlayerKill {
    double seconds = 0;
    std::optional<double> spawnedAt;  // game time the character was first seen in the round
    bool done = false;

    void BeforeFrame() {
        if (done) return;
        auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
        platform::SceneObject* player = holder ? holder->player() : nullptr;
        if (!player || !player->activeInHierarchy()) return;
        const double now = platform::Time::time();
        if (!spawnedAt) spawnedAt = now;
        if (now - *spawnedAt < seconds) return;
        if (auto* death = player->GetComponent<game::PlayerDeath>()) {
            death->DeathImmediate();
            done = true;
        }
    }
};

}  // namespace

void InstallPlayerKill(platform::LoopSettings& loop, double seconds) {
    auto kill = std::make_shared<PlayerKill>();
    kill->seconds = seconds;
    platform::AddBeforeFrame(loop, [kill](int) { kill->BeforeFrame(); });
}

}  // namespace app
