#pragma once
// The maze's content: the cell template and the generator's settings, from
// assets/content/maze.json.
#include "platform/Content.h"
#include "platform/Template.h"

namespace game {

class MazeGenerator;

/// The cell every maze is built from: floor, four walls, the inner trigger area, the switched-off
/// saw, spike and floor marking, a corner and a corridor lamp and a wall decoration, with the
/// lamps and the decoration listening to the cell's CellStart. Reads `maze` once, not per copy.
platform::Template MakeCellTemplate(const platform::ContentFile& maze);

/// Gives `generator` the cell template and its settings (cell size, pacing, sprite switch).
void ConfigureMazeGenerator(MazeGenerator& generator, const platform::ContentFile& maze);

}  // namespace game
