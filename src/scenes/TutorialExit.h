#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

/// The tutorial's way out: tells a bot's arrival from the player's.
class TutorialExit : public platform::Component {
public:
    platform::Event<> OnEnemyEscaped;
    platform::Event<> OnPlayerEscaped;

    void OnTriggerStart(platform::Collider2D& other) override;
};

}  // namespace game
