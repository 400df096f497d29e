#pragma once
// The timed condition of any character, player or bot: invulnerable, frozen (slowed) and
// hypnotised (held still), and the escape notice. On the player the effects act on its
// PlayerControls; on a bot on its path-following agent.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {
class Rigidbody2D;
namespace pathfinding {
class AIPath;
}
}  // namespace platform

namespace game {

class PlayerControls;

class PlayerStatus : public platform::Component {
public:
    /// Bots only: its maximum speed and permission to move carry the effects.
    platform::Ref<platform::pathfinding::AIPath> agent;
    /// The player only: its ForceApplied and CanMove carry the effects.
    platform::Ref<game::PlayerControls> PlayerControls;
    /// true on the player's character (effects act on PlayerControls), false on bots.
    bool IsPlayer = false;
    platform::Ref<platform::Rigidbody2D> rb;

    /// Remaining times, seconds of scaled game time.
    float InvulTime = 0;
    float FreezeTime = 0;
    float HypnotizeTime = 0;

    platform::Event<> OnPlayerEscape;

    bool Invul() const { return invul_; }
    bool Frozen() const { return frozen_; }
    bool Hypnotized() const { return hypnotized_; }

    /// Slows the character to `amount` (0 < amount <= 1) of its speed for `time` seconds.
    /// While frozen, only the remaining time is replaced. An amount of 0 or less is refused:
    /// the end of the freeze divides by it.
    void Freeze(float time, float amount);
    /// Holds the character still for `time` seconds; while hypnotised only the time is replaced.
    void Hypnotize(float time);
    /// Invulnerable for at least `time` seconds (the larger of the remaining time and `time`).
    void InvulTimerSet(float time);
    /// Tells the listeners of OnPlayerEscape.
    void Escape();

    /// The value freezing scales: ForceApplied on the player, the agent's maximum speed on a bot.
    float SpeedValue() const;
    void SetSpeedValue(float value);
    void SetMovePermission(bool canMove);

    void OnCreate() override;
    /// Routines stop with the object: running effects end here as if their time ran out, so a
    /// character stored mid-effect is not left slowed or held in later rounds.
    void OnDisable() override;

private:
    platform::Routine FreezeRoutine(float amount);
    platform::Routine HypnosisRoutine();
    platform::Routine InvulRoutine();
    void EndFreeze();
    void EndHypnosis();
    /// Effects need running routines: none start on a switched-off character.
    bool CanRunEffects() const;

    bool invul_ = false;
    bool frozen_ = false;
    bool hypnotized_ = false;
    float freezeAmount_ = 1;
};

}  // namespace game
