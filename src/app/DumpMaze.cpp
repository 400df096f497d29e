// `mazerace --dump-maze FILE.json`: one generated maze, cell by cell, for designers and tests.
#include "app/DumpMaze.h"
#include "app/RoundDump.h"

#include <algorithm>

#include "platform/app/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>

#include "content/MazeContent.h"
#include "maze/CellLight.h"
#include "maze/CellScript.h"
#include "maze/CellTrap.h"
#include "maze/MazeGenerator.h"
#include "maze/Scaler.h"
#include "platform/Platform.h"
#include "round/CoinSpawn.h"

namespace app {
namespace {

using game::CellScript;
using game::MazeGenerator;
using platform::Ref;
using platform::SceneObject;

// A missing cell becomes JSON null, so a reader can tell it from a cell at any position.
Json GridKey(const MazeGenerator::Cell* cell) {
    if (!cell) return nullptr;
    return Json::array({static_cast<int>(cell->gridPos.x), static_cast<int>(cell->gridPos.y)});
}

/// A switchable trap object: "destroyed", or whether it is switched on and its world turn.
Json TrapObject(const Ref<SceneObject>& obj, bool withRotation) {
    // The value changes type here, from object to plain string, so a reader of the dump must test
    // for the string before looking up "active".
    if (!obj.alive()) return "destroyed";
    Json j = Json::object();
    j["active"] = obj->activeSelf();
    if (withRotation) j["rotationZ"] = Num(obj->transform().rotationZ());
    return j;
}

// Position and turn are relative to each lamp's parent, while Decoration and TrapObject give world
// turns: the two kinds cannot be compared directly. Any type other than Corner is written as
// Corridor.
Json Lamps(const SceneObject& cellObject) {
    Json lamps = Json::array();
    for (auto* lamp : cellObject.GetComponentsInChildren<game::CellLight>(true)) {
        const auto& t = lamp->transform();
        lamps.push_back({
            {"type", lamp->lightType == game::CellLight::myEnum::Corner ? "Corner" : "Corridor"},
            {"active", lamp->sceneObject().activeSelf()},
            {"localPosition", {Num(t.localPosition().x), Num(t.localPosition().y)}},
            {"rotationZ", Num(t.localEulerAngles().z)},
        });
    }
    return lamps;
}

Json Decoration(const SceneObject& cellObject) {
    auto* decoration = cellObject.GetComponentInChildren<game::CellTrap>(true);
    if (!decoration) return nullptr;
    return {{"active", decoration->sceneObject().activeSelf()},
            {"rotationZ", Num(decoration->transform().rotationZ())}};
}

/// The cell's coin spot once settled: "gone", or its coins and turn.
Json CoinSpot(const SceneObject& cellObject) {
    // No spot at all gives the string "gone"; a spot whose coins were destroyed still gives an
    // object, with 0 coins and coinsActive false.
    auto* spot = cellObject.GetComponentInChildren<game::CoinSpawn>(true);
    if (!spot) return "gone";
    int coins = 0;
    // A dying coin is still among the children, so it is left out by hand: three children with one
    // dying count as 2.
    if (spot->Coins.alive())
        for (auto& coin : spot->Coins->children()) coins += coin->IsDying() ? 0 : 1;
    return {{"coinsActive", spot->Coins.alive() && spot->Coins->activeSelf()},
            {"coins", coins},
            {"rotationZ", Num(spot->transform().localEulerAngles().z)},
            {"boostBox", spot->BoostBox.alive()}};
}

// Needs a cell whose script and object both exist, as it dereferences them unchecked. The wall
// flags and the wall objects are written side by side, so a test can hold one against the other.
Json DescribeCell(const MazeGenerator::Cell& cell, int cellStarts) {
    const CellScript& s = *cell.cScript;
    const SceneObject& obj = *cell.cellObject;
    const platform::Vec3 p = obj.transform().position();
    return {
        {"x", static_cast<int>(cell.gridPos.x)},
        {"y", static_cast<int>(cell.gridPos.y)},
        {"name", obj.name},
        {"position", {Num(p.x), Num(p.y)}},
        {"up", s.up},
        {"down", s.down},
        {"left", s.left},
        {"right", s.right},
        {"wallObjects",
         {{"up", s.wallU.alive()},
          {"down", s.wallD.alive()},
          {"left", s.wallL.alive()},
          {"right", s.wallR.alive()}}},
        {"hasTrap", s.hasTrap},
        {"trap", game::TrapTypeName(s.Trap)},
        {"saw", TrapObject(s.Saw, true)},
        {"spike", TrapObject(s.Spike, true)},
        {"trapQuad", TrapObject(s.TrapQuad, false)},
        {"lamps", Lamps(obj)},
        {"decoration", Decoration(obj)},
        {"coinSpot", CoinSpot(obj)},
        {"cellStarts", cellStarts},
    };
}

/// Counts each cell's CellStart. Added by the first listener of MazeGenerationFinished, before
/// any cell settles, so it runs after every listener the template gave the cell.
struct SettleCount {
    // A cell that never settled has no entry here, and Describe writes 0 for it. `total` grows
    // with every call, so a cell settling twice counts twice in both.
    std::unordered_map<const CellScript*, int> perCell;
    int total = 0;
    bool finished = false;
};

Json Describe(MazeGenerator& g, uint64_t seed, const SettleCount& settled) {
    Json centre = Json::array();
    for (auto* c : g.centreCells) centre.push_back(GridKey(c));
    Json cells = Json::array();
    // Creation order: column by column, bottom row first.
    for (int x = 1; x <= g.mazeColumns; ++x)
        for (int y = 1; y <= g.mazeRows; ++y) {
            // Cell coordinates run from 1 to the number of columns or rows, both ends included,
            // not from 0.
            const MazeGenerator::Cell& cell = *g.CellAt(x, y);
            auto it = settled.perCell.find(cell.cScript.get());
            cells.push_back(DescribeCell(cell, it == settled.perCell.end() ? 0 : it->second));
        }
    Json j = Json::object();
    j["rows"] = g.mazeRows;
    j["columns"] = g.mazeColumns;
    j["cellSize"] = Num(g.cellSize);
    j["cellsPerCall"] = g.CellsPerCall;
    j["seed"] = seed;
    j["activatedCells"] = g.ActivatedCells;
    j["layoutFrames"] = g.layoutFrames;
    j["carveFrames"] = g.carveFrames;
    j["carveSteps"] = g.carveSteps;
    j["cellStarts"] = settled.total;
    j["centreCells"] = centre;
    j["startCell"] = GridKey(g.startCell);
    j["cells"] = std::move(cells);
    return j;
}

// Returns the exit code 1, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mazerace: %s\n", message.c_str());
    return 1;
}

/// Renders the settled maze, whole, into a PNG: for looking at what a seed built.
int Photograph(platform::Engine& engine, const MazeGenerator& generator, const Options& opt) {
    const float aspect = static_cast<float>(opt.windowWidth) / static_cast<float>(opt.windowHeight);
    const float halfHeight = generator.mazeRows * generator.cellSize / 2;
    const float halfWidth = generator.mazeColumns * generator.cellSize / 2;
    // The camera takes half the height of its view, so the half width is divided by the aspect and
    // the larger need wins, plus 5% of margin. A maze 20 by 20 units in a 1000x500 window needs
    // max(10, 10 / 2) = 10, hence 10.5; in a 500x1000 window it needs max(10, 10 / 0.5) = 20,
    // hence 21.
    platform::Camera::CreateMain(1.05f * std::max(halfHeight, halfWidth / aspect));
    // Dim enough that the lamps show, light enough that every wall reads.
    SceneObject::Create("Darkness").AddComponent<platform::AmbientLight2D>().color = {0.35f, 0.35f,
                                                                                      0.4f, 1};

    platform::LoopSettings loop;
    loop.window = false;
    loop.width = opt.windowWidth;
    loop.height = opt.windowHeight;
    loop.frames = 3;  // culled lamps come back on when the camera first sees them
    loop.screenshot = opt.screenshot;
    return platform::RunFrameLoop(engine, loop);
}

}  // namespace

// Builds one maze without the rest of a round: seed, configure, generate, step the engine until
// the cells have settled, then write the JSON. Returns 0 when all went well and 1 with a line on
// stderr when a step here failed; with a screenshot asked for, the frame loop's own result is
// returned instead.
int RunDumpMaze(const Options& opt) {
    platform::Engine engine;
    const uint64_t seed = opt.seed ? *opt.seed : std::random_device{}();
    // Seeded before the generator exists, so that whatever it draws while being added, configured
    // or run follows from the seed. A seed picked at random is written to the dump too, and
    // passing it back with the same options repeats the draws.
    platform::Random::InitState(seed);

    SceneObject& holder = SceneObject::Create("MazeGenerator");
    auto& generator = holder.AddComponent<MazeGenerator>();
    try {
        game::ConfigureMazeGenerator(generator, platform::ContentFile::Load("maze"));
    } catch (const platform::ContentError& e) {
        return Fail(e.what());
    }

    int rows = 0, columns = 0;
    // A given size counts only when both sides are given; otherwise the maze is a square sized by
    // the difficulty, taken as 1 when unset.
    if (opt.mazeRows && opt.mazeColumns) {
        rows = *opt.mazeRows;
        columns = *opt.mazeColumns;
    } else {
        // The level set-up's own rule, so that a dumped maze is the one a round builds.
        rows = columns = game::Scaler::MazeSideFor(opt.difficulty.value_or(1));
    }

    SettleCount settled;
    // Must be in place before GenerateMaze, or the finish could pass unheard. The inner listener
    // takes `script` by value because that variable ends with each turn of the loop, while
    // `settled` lasts as long as this function.
    generator.MazeGenerationFinished.AddListener(generator, [&settled, &generator] {
        settled.finished = true;
        for (auto& [key, cell] : generator.allCells) {
            CellScript* script = cell.cScript.get();
            script->CellStart.AddListener(*script, [&settled, script] {
                ++settled.perCell[script];
                ++settled.total;
            });
        }
    });
    generator.GenerateMaze(rows, columns);

    const double dt = 1.0 / platform::Time::targetFrameRate();
    // Far more frames than a maze of this size takes: a bound, not a pace.
    const long cells = static_cast<long>(generator.mazeRows) * generator.mazeColumns;
    // A 20 by 20 maze gets 4 * 400 + 100 = 1700 frames; the added 100 keeps the bound roomy for
    // tiny mazes, where 1 by 1 still gets 104.
    const long maxFrames = 4 * cells + 100;
    for (long frame = 0; !settled.finished && frame < maxFrames; ++frame) engine.Step(dt);
    if (!settled.finished)
        return Fail("the maze was not finished after " + std::to_string(maxFrames) + " frames");
    // The loop stops at the step in which the maze finished and nothing steps the engine after it,
    // so the cells have to settle within that same step to be counted. The test is for equality: a
    // total above the number of cells fails as well.
    if (settled.total != static_cast<int>(generator.allCells.size()))
        return Fail("only " + std::to_string(settled.total) + " of " +
                    std::to_string(generator.allCells.size()) + " cells settled");

    // Taken before Photograph, which adds a camera and a light and runs more frames: those can
    // switch culled lamps back on, and the dump would then depend on whether a picture was asked
    // for.
    const Json json = Describe(generator, seed, settled);
    std::ofstream out(opt.dumpMaze, std::ios::binary | std::ios::trunc);
    if (!out) return Fail("cannot write '" + opt.dumpMaze + "'");
    out << json.dump(2) << '\n';
    // Closed by hand so that the last buffered bytes are written before the stream is tested; a
    // full disk may show only here, and the destructor would drop the error.
    out.close();
    if (!out) return Fail("writing '" + opt.dumpMaze + "' failed");
    if (!opt.screenshot.empty()) return Photograph(engine, generator, opt);
    engine.ApplicationQuit();
    return 0;
}

}  // namespace app
