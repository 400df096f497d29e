/*
 * Assembles a round's level from level.json and maze.json and connects its parts by events, with
 * no maze generated until StartLevel. BuildLevel fills a Level step by step, and later steps read
 * what earlier ones stored, so their order matters. Once started, control passes through
 * listeners: the end of generation starts the activation and the grid prescan, and the end of
 * activation stops the prescan and sets up the zone. ReadZoneSteps and ActivationBatch turn
 * settings into values that fit the maze's size, and the content checks throw while building,
 * before the level starts.
 */
#include "content/LevelContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/MazeContent.h"
#include "maze/GridPrescan.h"
#include "maze/LoadingSlider.h"
#include "maze/MazeActivator.h"
#include "maze/MazeGenerator.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "maze/Scaler.h"
#include "maze/ZoneEdge.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using platform::ContentError;
using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;
namespace pf = platform::pathfinding;

// Returns the camera's object and not the component, since Level hands out the object for others
// to find their components on. The ambient light gets an object of its own.
SceneObject& Camera(const ContentFile& f) {
    auto& camera = platform::Camera::CreateMain(f.Get<float>("camera/orthographicSize"));
    camera.backgroundColor = ReadColor(f, "camera/background");
    SceneObject::Create("Darkness").AddComponent<platform::AmbientLight2D>().color =
        ReadColor(f, "ambient");
    return camera.sceneObject();
}

pf::AstarPath& PathFinding(const ContentFile& f) {
    auto& astar = SceneObject::Create("A*").AddComponent<pf::AstarPath>();
    auto& grid = astar.AddGraph<pf::GridGraph>();
    // Walls and traps only: the cells' inside areas and the zone would block every node.
    grid.obstacleLayerMask = 0;
    // Each listed layer becomes one bit: layers 8 and 10 give 0x100 | 0x400 = 0x500. The remainder
    // keeps the shift within 32 bits, so 33 wraps to bit 1.
    for (int layer : f.Get<std::vector<int>>("grid/obstacleLayers"))
        grid.obstacleLayerMask |= 1u << (static_cast<unsigned>(layer) % 32u);
    grid.collisionDiameter = f.Get<float>("grid/collisionDiameter");
    return astar;
}

// Appends straight to `key`, with no slash: "loading/text" reads loading/textPosition and
// loading/textSize. The loading bar's keys are nested, so it sets its rectangle itself.
platform::RectTransform& Place(SceneObject& o, const ContentFile& f, const std::string& key,
                               Vec2 anchorAt) {
    return o.AddComponent<platform::RectTransform>().Set(anchorAt, ReadVec2(f, key + "Position"),
                                                         ReadVec2(f, key + "Size"));
}

/// The loading display over the whole screen: a label and a bar that follows the cells made.
void Loading(const ContentFile& f, Level& level, int cells) {
    SceneObject& display = SceneObject::Create("Loading", level.canvas.get());
    display.AddComponent<platform::RectTransform>().Stretch();
    auto& back = display.AddComponent<platform::Image>();
    back.color = ReadColor(f, "loading/background");
    // Takes presses while loading shows, so they don't reach controls lower in the canvas.
    back.raycastTarget = true;

    SceneObject& label = SceneObject::Create("Loading Label", &display);
    Place(label, f, "loading/text", platform::anchor::kCenter);
    auto& text = label.AddComponent<platform::Text>();
    text.text = f.Get<std::string>("loading/text");
    text.fontSize = f.Get<float>("loading/fontSize");
    text.color = ReadColor(f, "loading/textColor");

    SceneObject& bar = SceneObject::Create("Loading Slider", &display);
    bar.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter,
                                                    ReadVec2(f, "loading/slider/position"),
                                                    ReadVec2(f, "loading/slider/size"));
    auto& slider = bar.AddComponent<platform::Slider>();
    // The bar only shows progress: the player can't drag it, and it has no handle to suggest so.
    slider.interactable = false;
    slider.showHandle = false;
    slider.backgroundColor = ReadColor(f, "loading/slider/background");
    slider.fillColor = ReadColor(f, "loading/slider/fill");
    // One below the cell count: OnLoaded needs the count to pass the maximum.
    slider.maxValue = static_cast<float>(cells - 1);
    auto& loading = bar.AddComponent<LoadingSlider>();
    loading.mazeGenerator = level.generator;

    // Kept for Wire, which hides the whole display when the slider reports loaded; hiding the bar
    // alone would leave the label and background up.
    level.loadingDisplay = display;
    level.loadingSlider = loading;
}

// Must run before Zone, which copies level.timer into the zone; the other way round the zone would
// get an empty reference.
void Timer(const ContentFile& f, Level& level) {
    SceneObject& label = SceneObject::Create("Zone Timer", level.canvas.get());
    label.AddComponent<platform::RectTransform>().Set(
        platform::anchor::kTop, ReadVec2(f, "timer/position"), ReadVec2(f, "timer/size"));
    auto& text = label.AddComponent<platform::Text>();
    text.text = f.Get<std::string>("timer/text");
    text.fontSize = f.Get<float>("timer/fontSize");
    text.color = ReadColor(f, "timer/color");
    text.bold = true;
    auto& timer = label.AddComponent<RedSquareTimer>();
    timer.Text = text;
    level.timer = timer;
}

// Shared by the zone's edge lines and outside shades, with `key` choosing the look. "unlit" is the
// one optional setting and defaults to false. Place and size are not set here, as the bars are
// handed to ZoneEdge.
platform::SpriteRenderer& Bar(SceneObject& parent, const char* name, const ContentFile& f,
                              const std::string& key) {
    auto& s = SceneObject::Create(name, &parent).AddComponent<platform::SpriteRenderer>();
    s.sprite = "square";
    s.color = ReadColor(f, key + "/color");
    s.sortingLayer = f.Get<std::string>(key + "/sortingLayer");
    s.sortingOrder = f.Get<int>(key + "/sortingOrder");
    s.unlit = f.Get<bool>(key + "/unlit", false);
    return s;
}

void Zone(const ContentFile& f, Level& level, int side, float cellSize) {
    SceneObject& obj = SceneObject::Create("RedSquare");
    obj.layer = f.Get<int>("zone/layer");
    auto& area = obj.AddComponent<platform::BoxCollider2D>();
    // A unit box makes the object's local scale the zone's size in units: a shrink step of {12,
    // 12, 1} means an area 12 by 12. As a trigger it detects bodies without pushing them.
    area.SetSize({1, 1});
    area.SetTrigger(true);
    auto& zone = obj.AddComponent<RedSquare>();
    ZoneSteps steps = ReadZoneSteps(f, side, cellSize);
    // The two lists are paired by index and have equal length, which ReadZoneSteps has checked.
    zone.TimePerShrink = std::move(steps.timePerShrink);
    zone.ShrinkToSize = std::move(steps.shrinkToSize);
    zone._redSquareTimer = level.timer;
    level.zone = zone;

    SceneObject& edgeObj = SceneObject::Create("Zone Edge");
    auto& edge = edgeObj.AddComponent<ZoneEdge>();
    edge.zone = obj;
    edge.width = f.Get<float>("zone/edge/width");
    edge.shadeDepth = f.Get<float>("zone/outside/depth");
    const char* sides[4] = {"Left", "Right", "Top", "Bottom"};
    // Index i is the same side in both arrays, so a line and its shade belong together.
    for (int i = 0; i < 4; ++i) {
        edge.lines[i] = Bar(edgeObj, sides[i], f, "zone/edge");
        edge.shades[i] = Bar(edgeObj, sides[i], f, "zone/outside");
    }
    // Comes last, when the zone, both measures and the eight bars are set.
    edge.Follow();
}

/// The moments that tie the level together.
void Wire(Level& level) {
    // Dereferences the level's parts without checks, so it has to run after they are all stored.
    MazeGenerator& generator = *level.generator;
    MazeActivator& activator = *level.activator;
    generator.MazeGenerationFinished.AddListener(activator,
                                                 [&activator] { activator.ActivateMaze(); });
    // The bots' spawn rescans the grid once the maze is on: scan it ahead while it loads.
    GridPrescan& prescan = *level.prescan;
    generator.MazeGenerationFinished.AddListener(prescan, [&prescan] { prescan.Begin(); });
    activator.MazeActivationFinished.AddListener(prescan, [&prescan] { prescan.Stop(); });
    level.loadingSlider->OnLoaded.AddListener(*level.loadingDisplay,
                                              [display = level.loadingDisplay] {
                                                  if (display) display->SetActive(false);
                                              });
    // Copied out because the listener outlives this call: capturing `level` by reference would tie
    // it to BuildLevel's local variable, which is returned by value.
    const int difficulty = level.difficulty;
    activator.MazeActivationFinished.AddListener(*level.zone, [zone = level.zone, difficulty] {
        platform::EventLog::Write("levelReady", {{"difficulty", difficulty}});
        if (zone) zone->Setup();
    });
}

}  // namespace

// Starts at cells / maxFrames rounded up and climbs to the first exact divisor. 400 cells in 60
// frames start at 7, which leaves a remainder, and settle on 8, so 50 frames. A maxFrames below 1
// counts as 1 and returns the whole count.
int ActivationBatch(int cells, int maxFrames) {
    if (cells <= 0) return 1;
    const int least = (cells + std::max(maxFrames, 1) - 1) / std::max(maxFrames, 1);
    for (int d = std::max(least, 1); d < cells; ++d)
        if (cells % d == 0) return d;
    // No smaller divisor was large enough, so the cells go in one batch: 25 cells in 4 frames need
    // at least 7 a frame, and only 25 itself divides.
    return cells;
}

// Entries are checked even when the maze won't use them, so a mistake in any size's entry shows up
// in every round and not just in the rounds of that size.
ZoneSteps ReadZoneSteps(const ContentFile& f, int side, float cellSize) {
    const auto& all = f.At("zone/steps");
    if (!all.is_object() || all.empty())
        throw ContentError(f.name() + ": key 'zone/steps' expected an object of maze sides");
    // Keyed by number, because the JSON keys are text and "10" would sort before "8"; the lookup
    // at the end relies on numeric order.
    std::map<int, ZoneSteps> bySide;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string key = "zone/steps/" + it.key();
        int entrySide = 0;
        try {
            entrySide = std::stoi(it.key());
        } catch (const std::exception&) {
            throw ContentError(f.name() + ": key '" + key + "' is not a maze side");
        }
        const auto times = f.Get<std::vector<float>>(key + "/timePerShrink");
        const auto cells = f.Get<std::vector<float>>(key + "/shrinkToCells");
        if (times.size() != cells.size() || times.empty())
            throw ContentError(f.name() + ": key '" + key +
                               "' needs as many shrinkToCells as timePerShrink, at least one");
        ZoneSteps steps;
        // Starting from the entry's side also bounds the first step. For side 10 the list 10, 6, 2
        // passes, since equal sizes are allowed, while 6, 8, 2 throws at index 1.
        float previous = static_cast<float>(entrySide);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] > previous || cells[i] <= 0)
                throw ContentError(f.name() + ": key '" + key + "/shrinkToCells/" +
                                   std::to_string(i) + "' grows the zone (or is not positive)");
            if (times[i] < 0)
                throw ContentError(f.name() + ": key '" + key + "/timePerShrink/" +
                                   std::to_string(i) + "' is negative");
            previous = cells[i];
            // Cells become units here: 6 cells of 1.5 units give the scale {9, 9, 1}.
            const float s = cells[i] * cellSize;
            steps.shrinkToSize.push_back({s, s, 1});
        }
        // The last step closes on the 2 x 2 centre room, where the exit is.
        if (cells.back() != 2)
            throw ContentError(f.name() + ": key '" + key + "/shrinkToCells' must end on 2");
        steps.timePerShrink = times;
        bySide[entrySide] = std::move(steps);
    }
    // upper_bound finds the first entry above `side`, and the one before it is the answer. With
    // entries 10, 20 and 30, side 25 takes 20, side 20 takes 20 and side 35 takes 30; side 8 lands
    // on the first entry and throws.
    auto it = bySide.upper_bound(side);
    if (it == bySide.begin())
        throw ContentError(f.name() + ": key 'zone/steps' has no entry for a maze of " +
                           std::to_string(side) + " cells or fewer");
    return std::prev(it)->second;
}

Level BuildLevel(int difficulty) {
    const ContentFile f = ContentFile::Load("level");
    const ContentFile maze = ContentFile::Load("maze");
    Level level;
    level.difficulty = difficulty;
    // The side is worked out ahead of the maze because the activation batch, the loading bar and
    // the zone's steps depend on it. It has to agree with the size the scaler gives the generator
    // in StartLevel.
    const int side = Scaler::MazeSideFor(std::max(difficulty, 0));
    const int cells = side * side;

    level.camera = Camera(f);
    level.astar = PathFinding(f);

    SceneObject& genObj = SceneObject::Create("MazeGenerator");
    auto& generator = genObj.AddComponent<MazeGenerator>();
    // Before Zone, which is passed the generator's cellSize.
    ConfigureMazeGenerator(generator, maze);
    auto& activator = genObj.AddComponent<MazeActivator>();
    activator.CellsAmount = cells;
    activator.CellsPerCall = ActivationBatch(cells, f.Get<int>("activation/maxFrames"));
    auto& prescan = genObj.AddComponent<GridPrescan>();
    prescan.nodesPerFrame = f.Get<int>("grid/prescanNodesPerFrame");
    // With no nodes per frame the prescan could not advance, so such a value is refused here.
    if (prescan.nodesPerFrame < 1)
        throw ContentError(f.name() + ": key 'grid/prescanNodesPerFrame' must be at least 1");
    level.prescan = prescan;
    auto& scaler = genObj.AddComponent<Scaler>();
    scaler._mazeGenerator = generator;
    level.generator = generator;
    level.activator = activator;
    level.scaler = scaler;

    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    level.canvas = canvas;
    // The timer comes before the zone that uses it, and before the loading display, which as a
    // later child of the canvas covers it. Wire needs the results of all three steps.
    Timer(f, level);
    Zone(f, level, side, generator.cellSize);
    Loading(f, level, cells);
    Wire(level);
    return level;
}

// Kept apart from BuildLevel so that other subsystems can add their listeners before generation
// begins. Without a scaler it does nothing.
void StartLevel(const Level& level) {
    if (level.scaler) level.scaler->MakeLevelOfDifficulty(level.difficulty);
}

}  // namespace game
