#include "maze/TrapLog.h"

#include <array>

#include "maze/MazeGenerator.h"
#include "platform/tools/EventLog.h"

namespace game {
namespace {

std::array<int, 2> CellOf(const platform::SceneObject& obj) {
    const platform::Vec3 p = obj.transform().position();
    const MazeGenerator* generator = MazeGenerator::FindInScene();
    if (!generator) return {0, 0};
    return generator->GridKeyAt({p.x, p.y});
}

}  // namespace

void LogTrapPhase(const platform::SceneObject& trap, std::string_view kind,
                  std::string_view phase) {
    if (!platform::EventLog::IsOpen()) return;
    const auto key = CellOf(trap.parent() ? *trap.parent() : trap);
    platform::EventLog::Write("trap",
                              {{"kind", kind}, {"x", key[0]}, {"y", key[1]}, {"phase", phase}});
}

void LogPlate(const platform::SceneObject& plate, bool on) {
    if (!platform::EventLog::IsOpen()) return;
    const auto key = CellOf(plate.parent() ? *plate.parent() : plate);
    platform::EventLog::Write("plate", {{"x", key[0]}, {"y", key[1]}, {"on", on}});
}

}  // namespace game
