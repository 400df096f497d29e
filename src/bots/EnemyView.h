#pragma once
// A bot's eyes: five short rays cast every physics step, the latest hit of each kept in a fixed
// slot. It only looks; the brain decides what the hits mean.
#include <array>
#include <cstdint>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/RayHit.h"

namespace game {

class EnemyView : public platform::Component {
public:
    static constexpr int kSlots = 5;

    /// Layers the rays can hit (scene-set).
    uint32_t ObjectsLayerMask = 0;
    /// Reach of every ray, world units (scene-set).
    float distance = 1;
    /// Latest result per slot: 0 forward, 1 forward-left, 2 forward-right, 3 right, 4 left.
    std::array<platform::RayHit, kSlots> views{};

    /// One ray as the development view draws it: red to the hit, green at full length.
    struct DebugLine {
        platform::Vec2 from, to;
        platform::Color color;
    };
    /// Filled after each cast only while `debugView` is on; nothing in play reads it.
    std::array<DebugLine, kSlots> debugLines{};
    /// The development view's switch for every bot (off in play).
    static inline bool debugView = false;

    /// `vector` turned clockwise by `angle` degrees (negative: counter-clockwise); keeps length.
    static platform::Vec2 VectorRotate(platform::Vec2 vector, float angle);

    /// Rays cast since start-up, over every bot: the tools' cost figure.
    static inline uint64_t raysCast = 0;

    void PhysicsStep() override;

private:
    platform::Vec2 Direction(int slot) const;
};

}  // namespace game
