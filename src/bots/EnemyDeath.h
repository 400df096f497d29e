#pragma once
// A bot's death: reported once to its spawner, its death effect left behind to play out, the
// bot destroyed. A bot that has reached the exit cannot die.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace game {

class EnemySpawner;

class EnemyDeath : public platform::Component {
public:
    /// Set by the spawner; a bot placed by a scene has none and dies without reporting.
    platform::Ref<game::EnemySpawner> EnemySpawner;
    /// The death effect, a child of the bot (scene-set).
    platform::Ref<platform::SceneObject> ParticleSystem;
    platform::Event<> OnEnemyDeath;

    bool IsDead() const { return isDead_; }

    /// Wired to the bot's health death event. Does nothing when dead already or escaped.
    void Death();

private:
    bool isDead_ = false;
};

}  // namespace game
