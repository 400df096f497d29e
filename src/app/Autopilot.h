#pragma once
// `--autopilot`: the player's character plays itself through the controls on screen, as a
// thumb would. Before each frame it reads the round from outside (the player, the exit, the
// coins, the bots, the grid graph), then feeds pointer input: the joystick pushed along a path
// to the exit, a tap on the ability button when a bot is close, and a tap on the revive offer's
// advert (or its decline). Every press goes through the interface, so a covered or cooling-down
// button takes nothing, and the game cannot tell it from a finger.
#include <vector>

#include "platform/Math.h"
#include "platform/pathfinding/Path.h"

namespace platform {
struct LoopSettings;
class SceneObject;
}  // namespace platform

namespace app {

struct AutopilotSettings {
    bool declineRevive = false;  ///< tap "Decline" on the revive offer instead of the advert
    float coinDetour = 6.0f;     ///< grid nodes: coins this close to the player are taken first
    float abilityRange = 4.0f;   ///< grid nodes: a bot this close gets the ability
    int replanFrames = 10;       ///< frames between path searches
};

class Autopilot {
public:
    explicit Autopilot(AutopilotSettings settings) : settings_(settings) {}
    /// Before each frame: looks at the round and feeds this frame's pointer input.
    void BeforeFrame();

    /// Where the autopilot is heading now (the exit or a coin on the way), for tests.
    platform::Vec2 target() const { return target_; }
    bool hasPath() const { return path_.found; }

private:
    bool AnswerOffer();
    void Plan(platform::Vec2 at, float node);
    void Adopt(platform::Vec2 target);
    void Steer(const platform::SceneObject& player, float node);
    bool TapAbility(platform::Vec2 at, float node);
    void LetGo();
    static void Tap(platform::Vec2 canvasPoint);

    AutopilotSettings settings_;
    platform::pathfinding::Path path_;
    platform::pathfinding::Path search_;  // the next search, kept only when it finds a way
    size_t waypoint_ = 0;
    int framesSincePlan_ = 0;
    platform::Vec2 target_;
    bool holding_ = false;  // the pointer is down on the joystick
    bool offerAnswered_ = false;
    int framesSinceTap_ = 0;
};

/// Installs the autopilot on the loop's before-frame hook, after whatever is there.
void InstallAutopilot(platform::LoopSettings& loop, AutopilotSettings settings);

}  // namespace app
