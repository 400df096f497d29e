#pragma once
// `--autopilot`: the player's character plays itself through the controls on screen, as a
// thumb would. Before each frame it reads the round from outside (the player, the exit, the
// coins, the bots, the grid graph), then feeds pointer input: the joystick pushed along a path
// to the exit, a tap on the ability button when a bot is close, and a tap on the revive offer's
// advert (or its decline). Every press goes through the interface, so a covered or cooling-down
// button takes nothing, and the game cannot tell it from a finger.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/CheapestWay.h"
#include "platform/Math.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/Path.h"

namespace platform {
struct LoopSettings;
class SceneObject;
}  // namespace platform

namespace game {
class PressurePlate;
class Saw;
}  // namespace game

namespace app {

struct AutopilotSettings {
    bool declineRevive = false;    ///< tap "Decline" on the revive offer instead of the advert
    float coinDetour = 6.0f;       ///< grid nodes: coins this close to the player are taken first
    float abilityRange = 4.0f;     ///< grid nodes: a bot this close gets the ability
    int replanFrames = 10;         ///< frames between path searches
    float trapWatchRange = 4.0f;   ///< world units: a trap this near springing or resting replans
    float trapMargin = 0.12f;      ///< world units kept between the body and an armed trap's reach
    float runningMargin = 0.25f;   ///< world units kept between the body and a running trap
    float botPlateRange = 1.0f;    ///< world units: a bot this close to a plate may spring it
    float driftCorrection = 0.6f;  ///< stick pushed against sideways drift, per unit/s of it
    int waitFrames = 150;          ///< longest wait for a running trap to clear the only way
    int stuckFrames = 45;          ///< frames of pushing without moving half a node: stuck
    int unstickFrames = 12;        ///< frames pushed sideways to get loose
};

class Autopilot {
public:
    explicit Autopilot(AutopilotSettings settings) : settings_(settings) {}
    /// Before each frame: looks at the round and feeds this frame's pointer input.
    void BeforeFrame();

    /// Where the autopilot is heading now (the exit or a coin on the way), for tests.
    platform::Vec2 target() const { return target_; }
    bool hasPath() const { return path_.found; }

    /// Whether the last plan holds still for a running trap to clear the way.
    bool waiting() const { return waiting_; }

    /// The way a body of `bodyRadius` takes from `from` to `to` on the walls of `grid`'s area,
    /// round the traps, plates and bots as they stand now, as each plan finds it: its corners,
    /// from `from` to `to`; empty when running traps close every way.
    std::vector<platform::Vec2> WayOn(const platform::pathfinding::GridGraph& grid,
                                      platform::Vec2 from, platform::Vec2 to, float bodyRadius);

    /// One plan as the autopilot makes it in play, from `at` on the walls of `grid`'s area for
    /// a body of `bodyRadius`: a coin near the way or the exit, round the traps, plates and bots
    /// as they stand now, or a wait. target(), hasPath() and waiting() tell what it chose.
    void PlanOn(const platform::pathfinding::GridGraph& grid, platform::Vec2 at, float bodyRadius);

    /// This frame's push for a player at `at` steered along `direction` (unit or zero), on a
    /// grid of `node` world units: `direction`, or a sideways one, a little back, for
    /// unstickFrames frames once it has pushed for stuckFrames frames without getting half a
    /// node anywhere; the side turns over every time. One call a frame.
    platform::Vec2 Unstick(platform::Vec2 at, platform::Vec2 direction, float node);

private:
    bool AnswerOffer();
    /// Plans on the game's grid (see PlanOn).
    void Plan(platform::Vec2 at);
    /// Marks the plates and the traps' reach on the hazard grid, and rebuilds `safe_`: the
    /// walls' grid less the nodes in a running trap's reach (or one a bot is about to spring).
    void MarkHazards(const platform::pathfinding::GridGraph& grid, float bodyRadius);
    /// Builds `safe_` at half the game grid's node size from the walls alone, for a body of
    /// `bodyRadius`.
    void ScanWalls(const platform::pathfinding::GridGraph& grid, float bodyRadius);
    bool BotNear(const game::PressurePlate* plate) const;
    /// Marks the nodes where the body would stand on `plate` while `inReach(node)` of its trap.
    template <class InReach>
    void MarkDeadly(const game::PressurePlate* plate, float bodyRadius, InReach&& inReach);
    /// Marks the reach of a saw's circle of `radius` about `at` as it goes back into its
    /// wall, grown by `grow`.
    void MarkBurst(const game::Saw& saw, platform::Vec2 at, float radius, float grow,
                   std::uint8_t bit);
    std::uint8_t Hazard(platform::pathfinding::GridPoint p) const;
    /// The cheapest way on `safe_`, where plates and the reach of traps a plate can spring
    /// cost extra steps: round them when that is not much longer. False when there is none.
    /// A coin (`coin`) inside a trap's reach is not worth it: false.
    bool SearchAround(platform::Vec2 from, platform::Vec2 to, bool coin);
    /// Heads for a coin near the way when one is worth it; false when none is.
    bool ChaseCoin(platform::Vec2 at, float node);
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
    platform::pathfinding::GridGraph safe_;
    std::vector<std::uint8_t> open_;          // per node of `safe_`: clear of the walls
    platform::pathfinding::GridGraph walls_;  // `safe_` with the walls alone
    std::optional<platform::pathfinding::GridPoint> guidedTo_;  // `way_`'s guide, on `walls_`
    bool scanned_ = false;
    platform::pathfinding::GridPoint scannedFor_;  // the game grid's size at the scan
    std::vector<platform::Vec2> bots_;             // where the bots stood at the last plan
    float bodyRadius_ = 0.25f;
    std::uint64_t trapState_ = 0;  // what the traps were doing last frame, hashed
    bool chasing_ = false;
    platform::Vec2 chased_;                // the coin headed for
    std::vector<platform::Vec2> givenUp_;  // coins found not worth the way
    std::vector<std::uint8_t> hazard_;     // per node, bits: plate, springable trap, running trap
    CheapestWay way_;                      // the searches, with the step costs of `hazard_`
    bool waiting_ = false;
    int framesWaited_ = 0;
    platform::Vec2 stuckAt_;
    int framesStuck_ = 0, framesUnsticking_ = 0;
    float unstickSide_ = 1;
    bool holding_ = false;  // the pointer is down on the joystick
    bool offerAnswered_ = false;
    int framesSinceTap_ = 0;
};

/// Installs the autopilot on the loop's before-frame hook, after whatever is there.
void InstallAutopilot(platform::LoopSettings& loop, AutopilotSettings settings);

}  // namespace app
