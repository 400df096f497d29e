#pragma once
// Small physics scenes for the physics tests: walls, characters, trigger zones, and a
// component that writes trigger calls into the test's log.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace testing_support {

inline constexpr int kWallsLayer = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr int kBotsLayer = 10;
inline constexpr int kZoneLayer = 13;

/// Logs "<object> start <other object>" and "<object> end <other object>".
class TriggerLog : public platform::Component {
  public:
    explicit TriggerLog(std::vector<std::string>& log) : log_(&log) {}
    void OnTriggerStart(platform::Collider2D& other) override {
        log_->push_back(sceneObject().name + " start " + other.sceneObject().name);
    }
    void OnTriggerEnd(platform::Collider2D& other) override {
        log_->push_back(sceneObject().name + " end " + other.sceneObject().name);
    }

  private:
    std::vector<std::string>* log_;
};

inline platform::SceneObject& MakeObject(const std::string& name, platform::Vec2 at, int layer,
                                         platform::SceneObject* parent = nullptr) {
    auto& o = platform::SceneObject::Create(name, parent);
    o.layer = layer;
    o.transform().SetLocalPosition(at);
    return o;
}

/// A solid static box, as maze walls are built.
inline platform::BoxCollider2D& MakeWall(platform::Vec2 center, platform::Vec2 size,
                                         const std::string& name = "Wall",
                                         int layer = kWallsLayer) {
    auto& box = MakeObject(name, center, layer).AddComponent<platform::BoxCollider2D>();
    box.SetSize(size);
    return box;
}

/// A dynamic circle body that never turns from contacts, like the game's characters.
inline platform::Rigidbody2D& MakeCharacter(const std::string& name, platform::Vec2 at,
                                            float radius = 0.2f, int layer = kBotsLayer) {
    auto& o = MakeObject(name, at, layer);
    auto& rb = o.AddComponent<platform::Rigidbody2D>();
    rb.SetFreezeRotation(true);
    o.AddComponent<platform::CircleCollider2D>().SetRadius(radius);
    return rb;
}

/// A box trigger without a body of its own (it rides on a static body).
inline platform::BoxCollider2D& MakeZone(const std::string& name, platform::Vec2 center,
                                         platform::Vec2 size, int layer = kZoneLayer) {
    auto& box = MakeObject(name, center, layer).AddComponent<platform::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
    return box;
}

/// Pushes its body with a constant force every physics step.
class Pusher : public platform::Component {
  public:
    explicit Pusher(platform::Vec2 force) : force_(force) {}
    void PhysicsStep() override {
        GetComponent<platform::Rigidbody2D>()->AddForce(force_, platform::ForceMode2D::Force);
    }

  private:
    platform::Vec2 force_;
};

inline platform::Vec2 Pos(const platform::Component& c) {
    return c.transform().position().xy();
}

}  // namespace testing_support
