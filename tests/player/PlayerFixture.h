#pragma once
// A small character built in code, as the character templates build one: body, collider,
// sprite, steering, status, health and death, wired the way the templates wire them.
#include "EngineFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CameraFollow.h"
#include "player/PlayerControls.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "player/PlayerStatus.h"

namespace testing_support {

inline constexpr int kCharacterLayer = 9;

struct TestCharacter {
    platform::SceneObject* object = nullptr;
    platform::Rigidbody2D* rb = nullptr;
    platform::CircleCollider2D* collider = nullptr;
    platform::SpriteRenderer* sprite = nullptr;
    game::PlayerControls* controls = nullptr;
    game::PlayerStatus* status = nullptr;
    game::PlayerHealth* health = nullptr;
    game::PlayerDeath* death = nullptr;
};

/// A player's character at `at`, scale 0.1, its health's death leading to PlayerDeath.Death.
inline TestCharacter MakePlayerCharacter(platform::Vec2 at = {}, const char* name = "Player") {
    TestCharacter c;
    auto& o = platform::SceneObject::Create(name);
    o.tag = "Player";
    o.layer = kCharacterLayer;
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale({0.1f, 0.1f, 1});
    c.object = &o;
    c.rb = &o.AddComponent<platform::Rigidbody2D>();
    c.rb->SetFreezeRotation(true);
    c.collider = &o.AddComponent<platform::CircleCollider2D>();
    c.collider->SetRadius(2.5f);
    c.sprite = &o.AddComponent<platform::SpriteRenderer>();
    c.sprite->sprite = "character";
    c.controls = &o.AddComponent<game::PlayerControls>();
    c.status = &o.AddComponent<game::PlayerStatus>();
    c.status->IsPlayer = true;
    c.status->PlayerControls = c.controls;
    c.health = &o.AddComponent<game::PlayerHealth>();
    c.death = &o.AddComponent<game::PlayerDeath>();
    game::PlayerDeath* death = c.death;
    c.health->OnDeath.AddListener(*death, [death] { death->Death(); });
    return c;
}

/// A camera object with CameraFollow at depth -10.
inline game::CameraFollow& MakeFollowCamera() {
    auto& cam = platform::SceneObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -10});
    return cam.AddComponent<game::CameraFollow>();
}

}  // namespace testing_support
