#pragma once
// Small bot scenes: bots with real bodies and rays, coins, rivals and walls on the game's layers.
#include <string>

#include "EngineFixture.h"
#include "bots/EnemyView.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace testing_support {

inline constexpr int kWalls = 8, kPlayer = 9, kBots = 10, kCoins = 11, kCellInside = 12;
inline constexpr uint32_t kVisionMask =
    (1u << kWalls) | (1u << kPlayer) | (1u << kBots) | (1u << kCoins);

class BotScene : public EngineTest {
protected:
    using SceneObject = platform::SceneObject;
    using Vec2 = platform::Vec2;

    static SceneObject& Thing(const std::string& name, Vec2 at, int layer, const char* tag) {
        auto& o = SceneObject::Create(name);
        o.layer = layer;
        o.tag = tag;
        o.transform().SetPosition(at);
        return o;
    }
    /// A character-sized dynamic circle that never turns from contacts.
    static SceneObject& Body(const std::string& name, Vec2 at, int layer, const char* tag,
                             float radius = 0.25f) {
        auto& o = Thing(name, at, layer, tag);
        o.AddComponent<platform::Rigidbody2D>().SetFreezeRotation(true);
        o.AddComponent<platform::CircleCollider2D>().SetRadius(radius);
        return o;
    }
    static SceneObject& Coin(Vec2 at) {
        auto& o = Thing("coin", at, kCoins, "Coin");
        auto& c = o.AddComponent<platform::CircleCollider2D>();
        c.SetRadius(0.15f);
        c.SetTrigger(true);
        return o;
    }
    static SceneObject& Wall(Vec2 centre, Vec2 size) {
        auto& o = Thing("wall", centre, kWalls, "Untagged");
        o.AddComponent<platform::BoxCollider2D>().SetSize(size);
        return o;
    }
    /// A bot body with eyes, facing `rotationZ`.
    static game::EnemyView& Eyes(Vec2 at, float rotationZ = 0, float distance = 3) {
        auto& o = Body("bot", at, kBots, "Enemy");
        o.transform().SetRotationZ(rotationZ);
        auto& view = o.AddComponent<game::EnemyView>();
        view.ObjectsLayerMask = kVisionMask;
        view.distance = distance;
        return view;
    }
    /// One physics step at the default fixed step.
    void PhysicsStep() { Step(1, 0.02); }
};

}  // namespace testing_support
