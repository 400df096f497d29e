#pragma once
// The player's part of the game scene: the joystick and the ability button with its countdown,
// the camera's follower and the spawner that brings the stored character in once the level is
// ready. Values from assets/content/playerhud.json.

#include "platform/Math.h"

namespace platform {
class Button;
class ContentFile;
class Joystick;
class SceneObject;
}  // namespace platform

namespace game {

struct Level;

/// A thumb on `stick` pushed toward `direction` (length 0..1 of the full deflection), through
/// the same pointer input a finger gives: it lands on the stick's centre when the stick is not
/// held yet, then moves to the deflection.
void PushStick(platform::Joystick& stick, platform::Vec2 direction);
/// The joystick on `hud`, placed and coloured from playerhud.json.
platform::Joystick& MakeJoystick(const platform::ContentFile& f, platform::SceneObject& hud);
/// The ability button on `hud` with its icon and its countdown fill.
platform::Button& MakeAbilityButton(const platform::ContentFile& f, platform::SceneObject& hud);

/// Builds the player's controls on the level's canvas and spawns the player when the level's
/// activator reports it ready.
void BuildPlayerHud(const Level& level);

}  // namespace game
