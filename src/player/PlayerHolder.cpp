/*
 * Moves one character object between the profile object and this one, so the same object lives
 * through every round. SpawnPlayer takes it over, resets what the last round left behind, places
 * it and connects it to the camera, overlay, button and joystick; Restart gives it back. Both
 * sides find the character purely by its place as first child, so each move must also put it
 * first.
 */
#include "player/PlayerHolder.h"

#include <cmath>
#include <string>

#include "bots/FieldOfView.h"
#include "maze/MazeGenerator.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "player/CameraFollow.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "profile/Data.h"
#include "round/DieOverlay.h"

namespace game {

using platform::Log;
using platform::SceneObject;

namespace {

// Looked up afresh on each call, so no pointer to it is kept between rounds.
SceneObject* ProfileObject() {
    auto* data = platform::FindObjectOfType<Data>();
    return data ? &data->sceneObject() : nullptr;
}

SceneObject* FirstChild(const SceneObject& o) {
    return o.children().empty() ? nullptr : o.children().front().get();
}

/// A character stored after its death comes back whole: shown, solid, at full health.
void MakeWhole(SceneObject& c) {
    if (auto* death = c.GetComponent<PlayerDeath>()) death->Revive();
    if (auto* health = c.GetComponent<PlayerHealth>()) {
        // A lethal hit disables the health component, and Revive only refills the points, so both
        // calls are needed.
        health->SetEnabled(true);
        health->Revive();
    }
    if (auto* rb = c.GetComponent<platform::Rigidbody2D>()) rb->SetVelocity({0, 0});
    // Otherwise a touch engaged in the last round could steer at once, without the finger reaching
    // the character first.
    if (auto* controls = c.GetComponent<PlayerControls>()) controls->Clicked = false;
}

}  // namespace

SceneObject* PlayerHolder::player() const {
    return FirstChild(sceneObject());
}

void PlayerHolder::SpawnPlayer() {
    SceneObject* profile = ProfileObject();
    SceneObject* c = profile ? FirstChild(*profile) : nullptr;
    if (!c) {
        Log::Error(profile ? "SpawnPlayer: the profile object holds no character"
                           : "SpawnPlayer: no profile object to take the character from");
        return;
    }
    c->transform().SetParent(&sceneObject(), false);
    // player() returns the first child, so the character has to come before any other child of
    // this object.
    c->transform().SetAsFirstSibling();
    c->SetActive(true);

    c->tag = "Player";
    c->layer = kPlayerLayer;
    c->name = "Player";
    auto* sprite = c->GetComponent<platform::SpriteRenderer>();
    if (sprite) {
        sprite->sortingLayer = "Player";
        sprite->maskInteraction = platform::SpriteMaskInteraction::None;
    }

    MakeWhole(*c);
    auto* controls = c->GetComponent<PlayerControls>();
    // PlayerDeath's Revive already switches steering and simulation on; these two lines cover a
    // character that has no PlayerDeath.
    if (controls) controls->SetEnabled(true);
    if (auto* rb = c->GetComponent<platform::Rigidbody2D>()) rb->SetSimulated(true);

    // PlayerControls reads this scale as the distance within which a finger engages touch
    // steering.
    c->transform().SetLocalScale({kSpawnScale, kSpawnScale, 1});
    c->transform().SetPosition(spawnPoint ? *spawnPoint : RandomSpawn());
    const platform::Vec3 at = c->transform().position();
    // A translation by the character's position, from wherever the camera starts.
    if (Camera) Camera->transform().SetPosition(Camera->transform().position() + at);
    c->transform().SetLocalEulerAngles({0, 0, 0});
    c->transform().SetRotationZ(0);

    if (auto* death = c->GetComponent<PlayerDeath>(); death && PlayerDeathUI) {
        DieOverlay* overlay = PlayerDeathUI.get();
        death->m_OnPlayerDeath.AddListener(*overlay, [overlay] { overlay->OnPlayerDeath(); });
    }

    auto* ability = c->GetComponent<PlayerAbility>();
    if (AbilityButton && ability) {
        // hasAbility decides only whether the button shows; the listener is added either way.
        AbilityButton->sceneObject().SetActive(ability->hasAbility);
        // Owned by the character's ability: after a restart, the old scene's button is gone
        // and the new one gets its own listener.
        AbilityButton->onClick.AddListener(*ability, [ability] { ability->UseAbility(); });
    }

    if (controls) {
        controls->joystick = Joystick;
        // Without a camera here PlayerControls leaves each physics step at once, so the character
        // could not steer.
        controls->MainCamera = platform::FindObjectOfType<CameraFollow>();
    }

    if (auto* fov = c->GetComponent<FieldOfView>()) fov->SetEnabled(true);

    if (SceneObject* light = c->FindChild("Point Light")) light->SetActive(true);

    if (platform::EventLog::IsOpen()) {
        auto* maze = platform::FindObjectOfType<MazeGenerator>();
        // With no maze the size falls back to 1 and the counts to 0, which keeps the division
        // below valid.
        const float size = maze && maze->cellSize > 0 ? maze->cellSize : 1;
        // The grid position (x, y) of the cell whose centre the character stands on.
        auto cell = [size](float p, int count) {
            // Half the count shifts the centred maze to indices from 0, and the final 1 makes them
            // start at 1. With 20 columns of size 2, x = 3 gives 1.5 + 10 = 11.5, floored to 11,
            // so column 12.
            return static_cast<int>(std::floor(p / size + static_cast<float>(count / 2))) + 1;
        };
        platform::EventLog::Write(
            "spawn",
            {{"cell",
              {cell(at.x, maze ? maze->mazeColumns : 0), cell(at.y, maze ? maze->mazeRows : 0)}},
             {"position", {at.x, at.y}}});
    }
}

platform::Vec3 PlayerHolder::RandomSpawn() {
    auto* maze = platform::FindObjectOfType<MazeGenerator>();
    if (!maze) {
        Log::Error("RandomSpawn: no MazeGenerator in the scene; spawning at the origin");
        return {};
    }
    // The draws come in this order: x sign, x, y sign, y.
    const float xSign = platform::Random::Value() < 0.5f ? -1.f : 1.f;
    // Starting at 1 keeps the middle columns out: the smallest x is 2 * 1 + 1 = 3, never 1.
    const int a = platform::Random::Range(1, maze->mazeColumns / 2);
    // For example, a = 4 with a negative sign gives x = -9.
    const float x = static_cast<float>(2 * a + 1) * xSign;
    const float ySign = platform::Random::Value() < 0.5f ? -1.f : 1.f;
    const int b = platform::Random::Range(1, maze->mazeRows / 2);
    const float y = static_cast<float>(2 * b + 1) * ySign;
    return {x, y, 0};
}

void PlayerHolder::Restart() {
    SceneObject* c = player();
    if (!c) return;
    SceneObject* profile = ProfileObject();
    // Checked before anything moves, so on failure the character stays here, still active.
    if (!profile) {
        Log::Error("Restart: no profile object to keep the character in");
        return;
    }
    c->transform().SetParent(profile, false);
    // The next SpawnPlayer takes the profile object's first child.
    c->transform().SetAsFirstSibling();
    // Switching it off also ends a running ability cooldown, through PlayerAbility's OnDisable.
    c->SetActive(false);
}

}  // namespace game
