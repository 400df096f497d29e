#include "app/Autopilot.h"

#include <memory>
#include <utility>

#include "app/DumpUi.h"
#include "content/PlayerHud.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/app/FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerHolder.h"
#include "round/Coin.h"
#include "round/DieOverlay.h"
#include "round/Exit.h"

namespace app {
namespace {

using platform::Vec2;

/// The control named `name` that a finger could press now, or null.
/// A pointer into `ui`: a temporary list would leave it dangling, so none is taken.
const UiElement* Pressable(std::vector<UiElement>&& ui, const std::string& name) = delete;
const UiElement* Pressable(const std::vector<UiElement>& ui, const std::string& name) {
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
        if (it->object->name == name && it->visible && it->interactable) return &*it;
    return nullptr;
}

// A tap on the offer that the advert has not answered yet is tried again after this many
// frames (the advert may still have been loading).
constexpr int kOfferRetryFrames = 30;

}  // namespace

void Autopilot::Tap(Vec2 canvasPoint) {
    const Vec2 at = platform::Canvas::CanvasToScreen(canvasPoint);
    platform::Input::PressPointer(at);
    platform::Input::ReleasePointer();
}

void Autopilot::LetGo() {
    if (holding_) platform::Input::ReleasePointer();
    holding_ = false;
}

void Autopilot::BeforeFrame() {
    if (AnswerOffer()) return;
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    platform::SceneObject* player = platform::FindWithTag("Player");
    platform::Joystick* stick = holder ? holder->Joystick.get() : nullptr;
    if (!player || !stick || !stick->isActiveAndEnabled()) {
        // Nothing to steer (menus, loading, death): lift the thumb and plan afresh later.
        LetGo();
        path_.Clear();
        return;
    }
    // The stick took the thumb off (a revive resets the controls): press again.
    if (holding_ && !stick->isHeld()) holding_ = false;
    auto* astar = platform::pathfinding::AstarPath::active();
    auto* grid = astar ? astar->FirstGridGraph() : nullptr;
    const float node = grid ? grid->nodeSize() : 1.0f;
    const Vec2 at = player->transform().position().xy();
    if (holder->AbilityButton && TapAbility(at, node)) return;
    Steer(*player, node);
}

bool Autopilot::AnswerOffer() {
    auto* overlay = platform::FindObjectOfType<game::DieOverlay>();
    if (!overlay || !overlay->OfferShown()) {
        offerAnswered_ = false;
        return false;
    }
    LetGo();
    if (offerAnswered_ && ++framesSinceTap_ < kOfferRetryFrames) return true;
    const std::string choice = settings_.declineRevive ? "Decline" : "Watch Advert";
    const auto onScreen = ListUi();  // kept alive: e points into it
    if (const UiElement* e = Pressable(onScreen, choice)) {
        Tap(e->rect.center());
        offerAnswered_ = true;
        framesSinceTap_ = 0;
    }
    return true;
}

bool Autopilot::TapAbility(Vec2 at, float node) {
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    platform::Button& button = *holder->AbilityButton;
    // A thumb sees the countdown on the button and does not tap while it runs.
    if (!button.isActiveAndEnabled() || !button.interactable) return false;
    const float range = settings_.abilityRange * node;
    bool botNear = false;
    for (platform::SceneObject* bot : platform::FindObjectsWithTag("Enemy"))
        if (bot->activeInHierarchy() &&
            Vec2::Distance(bot->transform().position().xy(), at) <= range) {
            botNear = true;
            break;
        }
    if (!botNear) return false;
    const auto onScreen = ListUi();  // kept alive: e points into it
    const UiElement* e = Pressable(onScreen, button.sceneObject().name);
    if (!e) return false;
    // One finger: off the stick, tap the button, back on the stick next frame.
    LetGo();
    Tap(e->rect.center());
    return true;
}

void Autopilot::Plan(Vec2 at, float node) {
    auto* astar = platform::pathfinding::AstarPath::active();
    if (!astar) return;
    // A coin close by is worth a few steps, when the way to it is short too (not round a wall).
    const game::Coin* nearest = nullptr;
    float best = settings_.coinDetour * node;
    for (game::Coin* coin : platform::FindObjectsOfType<game::Coin>()) {
        const float d = Vec2::Distance(coin->sceneObject().transform().position().xy(), at);
        if (d < best) {
            best = d;
            nearest = coin;
        }
    }
    if (nearest) {
        const Vec2 c = nearest->sceneObject().transform().position().xy();
        if (astar->SearchPath(at, c, search_) &&
            search_.nodes.size() <= static_cast<size_t>(2 * settings_.coinDetour)) {
            Adopt(c);
            return;
        }
    }
    auto* exit = platform::FindObjectOfType<game::Exit>();
    if (!exit) return;
    const Vec2 e = exit->sceneObject().transform().position().xy();
    // A search can fail for a moment (a trap closing the only way, the player brushing a wall
    // node): then the way found before still leads on.
    if (astar->SearchPath(at, e, search_)) Adopt(e);
}

void Autopilot::Adopt(Vec2 target) {
    target_ = target;
    std::swap(path_, search_);
    waypoint_ = path_.vectorPath.size() > 1 ? 1 : 0;
}

void Autopilot::Steer(const platform::SceneObject& player, float node) {
    const Vec2 at = player.transform().position().xy();
    if (!path_.found || ++framesSincePlan_ >= settings_.replanFrames ||
        waypoint_ >= path_.vectorPath.size()) {
        framesSincePlan_ = 0;
        Plan(at, node);
    }
    Vec2 goal = target_;
    if (path_.found && !path_.vectorPath.empty()) {
        const auto& points = path_.vectorPath;
        // Waypoints are corners of the node path: once near one, head for the next.
        while (waypoint_ + 1 < points.size() && Vec2::Distance(points[waypoint_], at) < 0.3f * node)
            ++waypoint_;
        goal = points[std::min(waypoint_, points.size() - 1)];
    }
    Vec2 direction = goal - at;
    if (direction.Length() < 0.05f * node)
        direction = {};
    else
        direction = direction.Normalized();
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    game::PushStick(*holder->Joystick, direction);
    holding_ = true;
}

void InstallAutopilot(platform::LoopSettings& loop, AutopilotSettings settings) {
    auto pilot = std::make_shared<Autopilot>(settings);
    auto before = loop.beforeFrame;
    loop.beforeFrame = [pilot, before](int frame) {
        if (before) before(frame);
        pilot->BeforeFrame();
    };
}

}  // namespace app
