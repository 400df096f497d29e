// MazeGenerator's trap placement: saw corridors first, then spikes, on the finished walls.
#include "maze/MazeGenerator.h"
#include "platform/Random.h"

namespace game {
namespace {

using TrapType = CellScript::TrapType;

bool IsVerticalPiece(const CellScript& c) {
    return c.left && c.right && !c.up && !c.down;
}
bool IsHorizontalPiece(const CellScript& c) {
    return c.up && c.down && !c.left && !c.right;
}
bool IsFree(const CellScript& c) {
    return !c.hasTrap;
}

void Place(CellScript& c, TrapType type) {
    c.Trap = type;
    c.hasTrap = true;
}
void Reserve(CellScript& c) {
    c.hasTrap = true;
}

// Conditions in the order they are tested; the draw comes last, so a place that does not fit
// costs no random number.
bool VerticalSawFits(MazeGenerator& g, int x, int y) {
    CellScript& a = *g.CellAt(x, y)->cScript;
    CellScript& b = *g.CellAt(x, y - 1)->cScript;
    CellScript& c = *g.CellAt(x, y - 2)->cScript;
    if (!IsVerticalPiece(a) || !IsVerticalPiece(b) || !IsVerticalPiece(c)) return false;
    if (!IsFree(b) || !IsFree(c)) return false;
    if (x >= 2)
        for (int dy = 0; dy <= 2; ++dy)
            if (!IsFree(*g.CellAt(x - 1, y - dy)->cScript)) return false;
    return platform::Random::Value() < 1.0f;
}

bool HorizontalSawFits(MazeGenerator& g, int x, int y) {
    CellScript& a = *g.CellAt(x, y)->cScript;
    CellScript& b = *g.CellAt(x + 1, y)->cScript;
    CellScript& c = *g.CellAt(x + 2, y)->cScript;
    if (!IsHorizontalPiece(a) || !IsHorizontalPiece(b) || !IsHorizontalPiece(c)) return false;
    if (!IsFree(b) || !IsFree(c)) return false;
    if (y >= 2)
        for (int dx = 0; dx <= 2; ++dx)
            if (!IsFree(*g.CellAt(x + dx, y - 1)->cScript)) return false;
    return platform::Random::Value() < 1.0f;
}

}  // namespace

void MazeGenerator::PlaceTraps() {
    PlaceSaw();
    PlaceSpike();
}

void MazeGenerator::PlaceSaw() {
    for (int y = 1; y <= mazeRows; ++y)
        for (int x = 1; x <= mazeColumns; ++x) {
            if (!IsFree(ScriptAt(x, y))) continue;
            if (y >= 3 && VerticalSawFits(*this, x, y)) {
                // The saw hides in the left wall: the column to its left stays clear.
                Place(ScriptAt(x, y), TrapType::SawVert);
                Place(ScriptAt(x, y - 1), TrapType::Visual);
                Place(ScriptAt(x, y - 2), TrapType::Visual);
                if (x >= 2)
                    for (int dy = 0; dy <= 2; ++dy) Reserve(ScriptAt(x - 1, y - dy));
                continue;
            }
            if (x <= mazeColumns - 2 && HorizontalSawFits(*this, x, y)) {
                // Turned for a horizontal corridor it hides in the lower wall.
                Place(ScriptAt(x, y), TrapType::SawHoriz);
                Place(ScriptAt(x + 1, y), TrapType::Visual);
                Place(ScriptAt(x + 2, y), TrapType::Visual);
                if (y >= 2)
                    for (int dx = 0; dx <= 2; ++dx) Reserve(ScriptAt(x + dx, y - 1));
            }
        }
}

void MazeGenerator::PlaceSpike() {
    for (int y = 2; y <= mazeRows - 1; ++y)
        for (int x = 2; x <= mazeColumns - 1; ++x) {
            CellScript& cell = ScriptAt(x, y);
            if (!IsFree(cell)) continue;
            if (!(platform::Random::Value() < 0.1f)) continue;
            // The partner behind the wall holds the retracted spike, so it must be free.
            CellScript* partner = nullptr;
            TrapType kind = TrapType::None;
            if (cell.up && IsFree(ScriptAt(x, y + 1))) {
                kind = TrapType::SpikeU;
                partner = &ScriptAt(x, y + 1);
            } else if (cell.right && IsFree(ScriptAt(x + 1, y))) {
                kind = TrapType::SpikeR;
                partner = &ScriptAt(x + 1, y);
            } else if (cell.down && IsFree(ScriptAt(x, y - 1))) {
                kind = TrapType::SpikeD;
                partner = &ScriptAt(x, y - 1);
            } else if (cell.left && IsFree(ScriptAt(x - 1, y))) {
                kind = TrapType::SpikeL;
                partner = &ScriptAt(x - 1, y);
            } else {
                continue;
            }
            Place(cell, kind);
            Place(*partner, TrapType::None);
        }
}

}  // namespace game
