/*
 * Builds the player's part of a JSON state dump: the player object, the follow camera and the
 * ability button. DumpPlayer looks the PlayerHolder up once and hands it to the helpers that need
 * it, while the camera group finds its own object. A group whose object isn't there becomes null,
 * so the three keys are present in each dump. Inside a group, a missing component gives null for
 * its own values and leaves the rest readable.
 */
#include "app/RoundDump.h"

#include "platform/Objects.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CameraFollow.h"
#include "player/CooldownTimer.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHolder.h"
#include "profile/CharactersContainer.h"

namespace app {
namespace {

// Keeps x and y only; z is dropped, so two objects that differ just in depth dump alike.
Json Vec(platform::Vec3 v) {
    return Json::array({Num(v.x), Num(v.y)});
}

/// The character's number: the index of the template it was built from.
Json CharacterIndex(const platform::SceneObject& c) {
    // The match is by name against the source template, and the first equal name wins. Without a
    // container, a template or a match the result is null, which can't be mistaken for index 0.
    auto* container = platform::FindObjectOfType<game::CharactersContainer>();
    if (!container || !c.sourceTemplate()) return nullptr;
    for (size_t i = 0; i < container->Characters.size(); ++i)
        if (container->Characters[i].valid() &&
            container->Characters[i].name() == c.sourceTemplate()->name())
            return i;
    return nullptr;
}

Json Player(const game::PlayerHolder* holder) {
    platform::SceneObject* c = holder ? holder->player() : nullptr;
    if (!c) return nullptr;
    const platform::Transform& t = c->transform();
    auto* health = c->GetComponent<game::PlayerHealth>();
    auto* controls = c->GetComponent<game::PlayerControls>();
    auto* ability = c->GetComponent<game::PlayerAbility>();
    auto* sprite = c->GetComponent<platform::SpriteRenderer>();
    auto* collider = c->GetComponent<platform::CircleCollider2D>();
    // Either component switched off is enough to count as hidden. A missing one doesn't count: an
    // enabled sprite with no collider gives false.
    const bool hidden = (sprite && !sprite->enabled()) || (collider && !collider->enabled());
    // Arguments are evaluated before the call, so opt can't protect a null pointer by itself;
    // callers still guard the access and pass a dummy value such as 0.
    auto opt = [](bool present, auto value) { return present ? Json(value) : Json(nullptr); };
    return {{"character", CharacterIndex(*c)},
            {"name", c->name},
            {"tag", c->tag},
            {"layer", c->layer},
            {"position", Vec(t.position())},
            {"rotationZ", Num(t.rotationZ())},
            {"scale", Vec(t.localScale())},
            {"health", opt(health, health ? health->Health() : 0)},
            {"maxHealth", opt(health, health ? health->MaxHealth : 0)},
            {"hidden", hidden},
            {"forceApplied", controls ? Json(Num(controls->ForceApplied)) : Json(nullptr)},
            {"dragRate", controls ? Json(Num(controls->dragRate)) : Json(nullptr)},
            {"hasAbility", opt(ability, ability && ability->hasAbility)},
            {"abilityAvailable", opt(ability, ability && ability->AbilityAvailable())},
            {"abilityCooldown", ability ? Json(Num(ability->abilityCooldown)) : Json(nullptr)}};
}

Json CameraGroup() {
    auto* follow = platform::FindObjectOfType<game::CameraFollow>();
    if (!follow) return nullptr;
    // Looked up on the follower's own object; without a Camera there only orthographicSize turns
    // null.
    auto* camera = follow->GetComponent<platform::Camera>();
    return {{"position", Vec(follow->transform().position())},
            {"orthographicSize", camera ? Json(Num(camera->orthographicSize)) : Json(nullptr)},
            {"enemyView", follow->EnemyView}};
}

Json AbilityButton(const game::PlayerHolder* holder) {
    platform::Button* button = holder ? holder->AbilityButton.get() : nullptr;
    if (!button) return nullptr;
    // The countdown's fill is on a child, which may be switched off with the button.
    auto* timer = button->sceneObject().GetComponentInChildren<game::CooldownTimer>(true);
    // The fill is read from the Image on the timer's object, so the button's own Image is never
    // reported by mistake.
    auto* fill = timer ? timer->GetComponent<platform::Image>() : nullptr;
    return {{"active", button->sceneObject().activeInHierarchy()},
            {"interactable", button->interactable},
            {"fill", fill ? Json(Num(fill->fillAmount)) : Json(nullptr)}};
}

}  // namespace

void DumpPlayer(Json& out) {
    // May be null; both helpers that take the holder check for that.
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    out["player"] = Player(holder);
    out["camera"] = CameraGroup();
    out["abilityButton"] = AbilityButton(holder);
}

}  // namespace app
