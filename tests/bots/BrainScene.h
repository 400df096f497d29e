#pragma once
// Whole bots for brain tests: body, rays, agent on a grid over an open floor, destination
// marker, ability; a maze generator only for its size (no cells are built).
#include <string>

#include "BotScene.h"
#include "bots/EnemyAI.h"
#include "bots/EnemyDestinationSetter.h"
#include "maze/MazeGenerator.h"
#include "platform/Template.h"
#include "platform/pathfinding/AIDestinationSetter.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/pathfinding/AstarPath.h"
#include "player/PlayerAbility.h"

namespace testing_support {

class BrainScene : public BotScene {
protected:
    using EnemyAI = game::EnemyAI;
    using Task = EnemyAI::Task;
    using Tasks = EnemyAI::Tasks;

    BrainScene() {
        auto& maze = SceneObject::Create("maze").AddComponent<game::MazeGenerator>();
        maze.mazeRows = maze.mazeColumns = 4;
        maze.cellSize = 2;
        astar = &SceneObject::Create("A*").AddComponent<platform::pathfinding::AstarPath>();
        grid = &astar->AddGraph<platform::pathfinding::GridGraph>();
        grid->SetDimensions(40, 40, 0.5f);  // 20 x 20 units around the origin
        grid->obstacleLayerMask = 1u << kWalls;
        grid->collisionDiameter = 1;
    }

    struct BotOptions {
        EnemyAI::Behaviors behaviour = EnemyAI::Behaviors::Agressive;
        float radius = 1;  // useAbilityRadius
        float sight = 4;   // EnemyView.distance
        float speed = 2;
    };

    /// A bot at `at` facing up. Its creation adds the first walk, as every bot's does.
    EnemyAI& Bot(Vec2 at, BotOptions o) {
        platform::Template tpl("bot", [o](SceneObject& root) {
            root.tag = "Enemy";
            root.layer = kBots;
            root.AddComponent<platform::Rigidbody2D>().SetFreezeRotation(true);
            root.AddComponent<platform::CircleCollider2D>().SetRadius(0.25f);
            auto& marker = SceneObject::Create("target", &root);
            auto& agent = root.AddComponent<platform::pathfinding::AIPath>();
            agent.maxSpeed = o.speed;
            agent.endReachedDistance = 0.1f;
            agent.rotationSpeed = 0;
            root.AddComponent<platform::pathfinding::AIDestinationSetter>().target = marker;
            auto& setter = root.AddComponent<game::EnemyDestinationSetter>();
            setter.target = marker;
            auto& ability = root.AddComponent<game::PlayerAbility>();
            auto& view = root.AddComponent<game::EnemyView>();
            view.ObjectsLayerMask = kVisionMask;
            view.distance = o.sight;
            auto& ai = root.AddComponent<EnemyAI>();
            ai.view = view;
            ai.agent = agent;
            ai.EnemyDestinationSetter = setter;
            ai.PlayerAbility = ability;
            ai.CollectObjectsLayerMask = 1u << kCoins;
            ai.NormalSpeed = o.speed;
            ai.EnemyBehavior = o.behaviour;
            ai.useAbilityRadius = o.radius;
        });
        return *platform::Instantiate(tpl, at).GetComponent<EnemyAI>();
    }
    EnemyAI& Bot(Vec2 at) { return Bot(at, BotOptions{}); }

    /// Stops the engine's own calls into the brain and its rays: the test drives them.
    static void Hold(EnemyAI& ai) {
        ai.SetEnabled(false);
        ai.view->SetEnabled(false);
    }
    /// Writes what slot `slot` of the bot's rays saw: `seen` at `distance`.
    static void See(EnemyAI& ai, int slot, SceneObject& seen, float distance) {
        platform::RayHit& hit = ai.view->views[slot];
        hit = {};
        hit.hit = true;
        hit.point = seen.transform().position().xy();
        hit.distance = distance;
        hit.collider = seen.GetComponent<platform::Collider2D>();
        hit.hitObject = seen;
    }
    static void Blind(EnemyAI& ai) {
        for (auto& v : ai.view->views) v = {};
    }
    static Vec2 At(const EnemyAI& ai) { return ai.transform().position().xy(); }
    static Vec2 Point(const Task& t) { return std::get<Vec2>(t.data); }

    platform::pathfinding::AstarPath* astar = nullptr;
    platform::pathfinding::GridGraph* grid = nullptr;
};

}  // namespace testing_support
