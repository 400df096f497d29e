#pragma once
// Places a bot's navigation target: a random cell centre, the maze centre or a given point. The
// agent's destination follower copies the marker into the agent, so this never touches the
// agent itself.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace game {

class MazeGenerator;

class EnemyDestinationSetter : public platform::Component {
public:
    /// The level's maze, found once at creation.
    platform::Ref<MazeGenerator> mazeGenerator;
    /// The navigation target marker (scene-set: a child of the bot, detached at creation).
    platform::Ref<platform::SceneObject> target;

    /// One time in five the centre, else a random cell centre; moves the marker there and
    /// returns it. With no maze in the scene: the centre (logged once).
    platform::Vec2 SetDestination();
    platform::Vec2 SetDestinationToCenter();
    /// Moves the marker to (point, 0).
    void SetDestination(platform::Vec2 point);

    /// The draws behind SetDestination: the shared generator, replaced by tests that script
    /// them. `value` is uniform in [0, 1], `range(a, b)` uniform in [a, b).
    struct Draws {
        float (*value)();
        int (*range)(int, int);
    };
    static Draws draws;
    static Draws SharedGenerator();

    void OnCreate() override;

private:
    void Init();
    bool initialised_ = false;
    bool warnedNoMaze_ = false;
};

}  // namespace game
