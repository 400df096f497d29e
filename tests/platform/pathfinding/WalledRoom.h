#pragma once
// A 6 x 4 unit room of real physics walls with a grid graph over it (12 x 8 nodes of half a
// unit, centres at -2.75 ... 2.75 by -1.75 ... 1.75), and agents with bodies to put in it.
#include "EngineFixture.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace testing_support {

inline constexpr int kWallLayer = 8;

/// The room's walls stand just outside the nodes' test circles; tests add their own inside.
class WalledRoom : public EngineTest {
protected:
    using AIPath = platform::pathfinding::AIPath;
    using AstarPath = platform::pathfinding::AstarPath;
    using GridGraph = platform::pathfinding::GridGraph;
    using SceneObject = platform::SceneObject;
    using Vec2 = platform::Vec2;

    WalledRoom() {
        astar = &SceneObject::Create("A*").AddComponent<AstarPath>();
        grid = &astar->AddGraph<GridGraph>();
        grid->SetDimensions(12, 8, 0.5f);
        grid->obstacleLayerMask = 1u << kWallLayer;
        grid->collisionDiameter = 0.8f;
        Wall({-3.2f, 0}, {0.4f, 4.8f});
        Wall({3.2f, 0}, {0.4f, 4.8f});
        Wall({0, -2.2f}, {6.8f, 0.4f});
        Wall({0, 2.2f}, {6.8f, 0.4f});
    }

    SceneObject& Wall(Vec2 centre, Vec2 size, int layer = kWallLayer) {
        auto& o = SceneObject::Create("wall");
        o.layer = layer;
        o.transform().SetPosition(centre);
        o.AddComponent<platform::BoxCollider2D>().SetSize(size);
        return o;
    }

    AIPath& Agent(Vec2 at) {
        auto& o = SceneObject::Create("agent");
        o.transform().SetPosition(at);
        body = &o.AddComponent<platform::Rigidbody2D>();
        body->SetFreezeRotation(true);
        o.AddComponent<platform::CircleCollider2D>().SetRadius(0.2f);
        auto& ai = o.AddComponent<AIPath>();
        ai.maxSpeed = 2.f;
        return ai;
    }

    static Vec2 At(const AIPath& ai) { return ai.transform().position().xy(); }

    AstarPath* astar = nullptr;
    GridGraph* grid = nullptr;
    platform::Rigidbody2D* body = nullptr;
};

}  // namespace testing_support
