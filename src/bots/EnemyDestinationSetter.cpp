#include "bots/EnemyDestinationSetter.h"

#include "maze/MazeGenerator.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace game {

using platform::Vec2;

EnemyDestinationSetter::Draws EnemyDestinationSetter::SharedGenerator() {
    return {&platform::Random::Value, [](int a, int b) { return platform::Random::Range(a, b); }};
}

EnemyDestinationSetter::Draws EnemyDestinationSetter::draws =
    EnemyDestinationSetter::SharedGenerator();

void EnemyDestinationSetter::OnCreate() {
    Init();
}

// Also run on first use: the brain on the same bot may ask for a destination in its own
// creation call, before this component's has run.
void EnemyDestinationSetter::Init() {
    if (initialised_) return;
    initialised_ = true;
    mazeGenerator = MazeGenerator::FindInScene();
    // The marker must stay where it is put while the bot walks off.
    if (target) target->transform().SetParent(static_cast<platform::Transform*>(nullptr), true);
}

Vec2 EnemyDestinationSetter::SetDestination() {
    Init();
    if (draws.value() >= 0.8f) return SetDestinationToCenter();
    if (!mazeGenerator) mazeGenerator = MazeGenerator::FindInScene();
    MazeGenerator* maze = mazeGenerator.get();
    if (!maze) {
        if (!warnedNoMaze_)
            // The tutorial's bot walks a room with no maze: expected there, so not an error.
            platform::Log::Info(
                "EnemyDestinationSetter: no maze in the scene, "
                "walking to the centre");
        warnedNoMaze_ = true;
        return SetDestinationToCenter();
    }
    const int nc = maze->mazeColumns, nr = maze->mazeRows;
    const float s = maze->cellSize;
    const int kc = draws.range(0, nc);
    const int kr = draws.range(0, nr);
    const Vec2 p{s * (static_cast<float>(kc - nc / 2) + 0.5f),
                 s * (static_cast<float>(kr - nr / 2) + 0.5f)};
    SetDestination(p);
    return p;
}

Vec2 EnemyDestinationSetter::SetDestinationToCenter() {
    SetDestination(Vec2{0, 0});
    return {0, 0};
}

void EnemyDestinationSetter::SetDestination(Vec2 point) {
    Init();
    if (target) target->transform().SetPosition({point.x, point.y, 0});
}

}  // namespace game
