#pragma once
// Brings the stored character into the round and hands it back on a restart. Between rounds
// the character is the first child of the profile object (switched off, kept across scene
// loads); during a round it is the first child of this object.
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class Joystick;
}  // namespace platform

namespace game {

class CameraFollow;
class DieOverlay;

class PlayerHolder : public platform::Component {
public:
    /// The camera moved over the player at spawn.
    platform::Ref<game::CameraFollow> Camera;
    /// Shown when the character has an ability; its clicks use the ability.
    platform::Ref<platform::Button> AbilityButton;
    /// Given to the character's steering.
    platform::Ref<platform::Joystick> Joystick;
    /// Hears of the player's death: SpawnPlayer adds its OnPlayerDeath to the character's
    /// m_OnPlayerDeath, owned by the overlay (so a gone overlay is skipped after a restart).
    platform::Ref<DieOverlay> PlayerDeathUI;
    /// Where the character enters instead of a random cell (a hand-made level's start).
    std::optional<platform::Vec3> spawnPoint;

    static constexpr int kPlayerLayer = 9;
    static constexpr float kSpawnScale = 0.1f;

    /// Makes the stored character the live player at a random cell and wires it to the round.
    /// Run once per round, after the maze is built. Without a profile object or a stored
    /// character it logs an error and spawns nothing.
    void SpawnPlayer();
    /// A random cell centre in one of the maze's four quadrants, never in the two middle rows
    /// or columns: odd whole numbers (cell centres at a cell size of 2), z = 0.
    platform::Vec3 RandomSpawn();
    /// Hands the live character back to the profile object, switched off, before the scene is
    /// loaded again.
    void Restart();

    /// The live character, null when there is none.
    platform::SceneObject* player() const;
};

}  // namespace game
