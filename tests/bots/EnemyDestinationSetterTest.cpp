// Bot navigation targets: the centre one time in five, else a random cell centre; the marker
// detached from the bot, its z always 0; no maze in the scene.
#include <deque>
#include <set>
#include <utility>

#include "EngineFixture.h"
#include "bots/EnemyDestinationSetter.h"
#include "maze/MazeGenerator.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Template.h"

using namespace platform;
using game::EnemyDestinationSetter;
using game::MazeGenerator;

namespace {

// Draws handed out in order, then recorded: tests script the generator instead of seeding it.
std::deque<float> g_values;
// Taken as they come and never checked against the bounds asked for, so a test must queue indices
// that fit its maze, column before row.
std::deque<int> g_ranges;
// Bounds of each integer draw, in call order. A test clears it before a pick to see exactly what
// that pick asked for.
std::vector<std::pair<int, int>> g_rangeCalls;

// front() on an empty deque is undefined, so a test has to queue at least as many values as the
// picks will draw.
float ScriptedValue() {
    float v = g_values.front();
    g_values.pop_front();
    return v;
}
// The bounds are noted before the queue is touched, and the scripted number goes back unclamped.
int ScriptedRange(int a, int b) {
    g_rangeCalls.emplace_back(a, b);
    int v = g_ranges.front();
    g_ranges.pop_front();
    return v;
}

class Destinations : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_values.clear();
        g_ranges.clear();
        g_rangeCalls.clear();
    }
    // `draws` is static and outlives the fixture, so without this the next test would still draw
    // from the scripted queues.
    void TearDown() override {
        EnemyDestinationSetter::draws = EnemyDestinationSetter::SharedGenerator();
    }
    // Tests call this after Bot(), so anything drawn while the bot is being created comes from the
    // shared generator and does not eat into the queues.
    void Script() { EnemyDestinationSetter::draws = {&ScriptedValue, &ScriptedRange}; }

    // Rows come first here, while the setter draws the column first: Maze(4, 6, 2) is 6 cells wide
    // and 4 high.
    MazeGenerator& Maze(int rows, int columns, float cellSize) {
        auto& maze = SceneObject::Create("maze").AddComponent<MazeGenerator>();
        maze.mazeRows = rows;
        maze.mazeColumns = columns;
        maze.cellSize = cellSize;
        return maze;
    }
    // Built from a template, as bots are: the marker is set before the creation calls.
    EnemyDestinationSetter& Bot(Vec2 at = {3, 4}) {
        // The marker starts as a child half a unit to the right, so for a bot at (3, 4) it stands
        // at (3.5, 4) in the world.
        Template tpl("bot", [](SceneObject& bot) {
            auto& marker = SceneObject::Create("marker", &bot);
            marker.transform().SetLocalPosition({0.5f, 0, 0});
            bot.AddComponent<EnemyDestinationSetter>().target = marker;
        });
        return *Instantiate(tpl, at).GetComponent<EnemyDestinationSetter>();
    }
};

// The limit is inclusive: 0.8f gives the centre, and 0.79999994f, the next float below it, gives a
// cell. A cell centre is (index - (count - 1) / 2) * cellSize, so column 1, row 2 of a 4 x 4 maze
// is (-0.5, 0.5).
TEST_F(Destinations, EnemyDestinationSetter_CentreFromPointEightAndCellsBelow) {
    Maze(4, 4, 1);
    EnemyDestinationSetter& setter = Bot();
    Script();
    struct Case {
        float r;
        int column, row;
        Vec2 expected;
    } cases[] = {
        {0.8f, 0, 0, {0, 0}},
        {1.0f, 0, 0, {0, 0}},
        {0.79999994f, 0, 0, {-1.5f, -1.5f}},
        {0.f, 3, 0, {1.5f, -1.5f}},
        {0.5f, 1, 2, {-0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        // Assigning replaces the whole queue, so the indices a centre case leaves undrawn cannot
        // slip into the next case.
        g_values = {c.r};
        g_ranges = {c.column, c.row};
        g_rangeCalls.clear();
        const Vec2 p = setter.SetDestination();
        EXPECT_EQ(p, c.expected) << "r " << c.r;
        EXPECT_EQ(setter.target->transform().position(), Vec3(c.expected.x, c.expected.y, 0));
        if (c.r >= 0.8f) {
            EXPECT_TRUE(g_rangeCalls.empty()) << "no cell is drawn for the centre";
        } else {
            // The upper bound is the count, 4, though the last index is 3. Both pairs are equal
            // here, so the order of the draws shows only in the expected positions.
            const std::vector<std::pair<int, int>> columnThenRow{{0, 4}, {0, 4}};
            EXPECT_EQ(g_rangeCalls, columnThenRow);
        }
    }
}

TEST_F(Destinations, EnemyDestinationSetter_FourByFourMazeGivesItsSixteenCellCentres) {
    Maze(4, 4, 1);
    EnemyDestinationSetter& setter = Bot();
    Script();
    std::set<std::pair<float, float>> seen;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            g_values = {0.3f};
            g_ranges = {column, row};
            const Vec2 p = setter.SetDestination();
            seen.insert({p.x, p.y});
        }
    std::set<std::pair<float, float>> expected;
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f})
        for (float y : {-1.5f, -0.5f, 0.5f, 1.5f}) expected.insert({x, y});
    // Exact comparison of floats works because halves are represented exactly.
    EXPECT_EQ(seen, expected);

    // A 6 x 4 maze of 2-unit cells: columns and rows drawn from their own counts.
    Destroy(*MazeGenerator::FindInScene());
    // Destroyed objects go at the end of the frame, so the old maze has to be gone before another
    // is made.
    Step();
    setter.mazeGenerator = &Maze(4, 6, 2);
    g_values = {0.1f};
    g_ranges = {5, 3};
    g_rangeCalls.clear();
    // Column 5 of 6 gives (5 - 2.5) * 2 = 5, and row 3 of 4 gives (3 - 1.5) * 2 = 3.
    EXPECT_EQ(setter.SetDestination(), (Vec2{5, 3}));
    const std::vector<std::pair<int, int>> calls{{0, 6}, {0, 4}};
    EXPECT_EQ(g_rangeCalls, calls);
}

TEST_F(Destinations, EnemyDestinationSetter_MarkerLeavesTheBotAndIgnoresZ) {
    Maze(4, 4, 1);
    EnemyDestinationSetter& setter = Bot({3, 4});
    SceneObject& marker = *setter.target;
    EXPECT_EQ(marker.parent(), nullptr);
    EXPECT_EQ(marker.transform().position(), Vec3(3.5f, 4, 0)) << "detaching keeps its place";
    setter.transform().SetPosition(Vec2{-7, -7});
    EXPECT_EQ(marker.transform().position(), Vec3(3.5f, 4, 0)) << "the bot walks off alone";
    setter.SetDestination(Vec2{1.25f, -0.75f});
    EXPECT_EQ(marker.transform().position(), Vec3(1.25f, -0.75f, 0));
    EXPECT_EQ(setter.SetDestinationToCenter(), (Vec2{0, 0}));
    EXPECT_EQ(marker.transform().position(), Vec3(0, 0, 0));
}

TEST_F(Destinations, EnemyDestinationSetter_WithoutAMazeWalksToTheCentre) {
    // Starts before the bot exists, so a message logged during its creation would be counted too.
    LogCapture capture;
    EnemyDestinationSetter& setter = Bot();
    Script();
    // Both values lie below 0.8 and would pick a cell if there were a maze.
    g_values = {0.1f, 0.2f};
    EXPECT_EQ(setter.SetDestination(), (Vec2{0, 0}));
    EXPECT_EQ(setter.SetDestination(), (Vec2{0, 0}));
    EXPECT_TRUE(g_rangeCalls.empty());
    EXPECT_EQ(capture.Count(LogLevel::Info, "no maze in the scene"), 1)
        << "said once, not on every pick";
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0)
        << "a room with no maze (the tutorial's) is not an error";
}

}  // namespace
