#pragma once
// The banner line that tells of other racers' deaths and escapes: messages queue up and each
// fades in and out over `timer` seconds.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

namespace game {

class EnemySpawner;
class Exit;

class AnnouncerUI : public platform::Component {
public:
    platform::Ref<game::EnemySpawner> EnemySpawner;
    platform::Ref<game::Exit> Exit;
    platform::Ref<platform::Text> Text;
    /// Seconds one message is shown.
    float timer = 5;
    std::vector<std::string> Queue;
    std::vector<platform::Color> CQueue;  ///< colours, parallel to Queue
    /// Display time left for the current message.
    float time = 0;
    platform::Color escapeColor{0.3f, 1, 0.4f, 1};
    platform::Color deathColor{1, 0.3f, 0.3f, 1};

    /// Wired to the exit's bot-escaped event.
    void EnemyEscapedAnnounce();
    /// Wired to the spawner's death event.
    void EnemyDeathAnnounce();
    void AddAnnounce(const std::string& text, platform::Color color);

    /// Messages shown so far with the game time they appeared, for the tools.
    struct Shown {
        std::string text;
        double at;
    };
    std::vector<Shown> shown;

    void OnCreate() override;
    void Update() override;
};

}  // namespace game
