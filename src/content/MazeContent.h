#pragma once
// The maze's content: the cell template and the generator's settings, from
// assets/content/maze.json.
#include <string>

#include "platform/Color.h"
#include "platform/Content.h"
#include "platform/Math.h"
#include "platform/Template.h"

namespace game {

class MazeGenerator;

/// A colour written "#RRGGBB" or "#RRGGBBAA" at `key`; a ContentError names the key otherwise.
platform::Color ReadColor(const platform::ContentFile& f, const std::string& key);
/// A list of two numbers at `key`.
platform::Vec2 ReadVec2(const platform::ContentFile& f, const std::string& key);

/// The cell every maze is built from: floor, four walls, the inner trigger area, the switched-off
/// saw, spike and floor marking, a corner and a corridor lamp and a wall decoration, with the
/// lamps and the decoration listening to the cell's CellStart. Reads `maze` once, not per copy.
platform::Template MakeCellTemplate(const platform::ContentFile& maze);

/// Gives `generator` the cell template and its settings (cell size, pacing, sprite switch).
void ConfigureMazeGenerator(MazeGenerator& generator, const platform::ContentFile& maze);

}  // namespace game
