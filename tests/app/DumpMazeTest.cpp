// `mazerace --dump-maze`: the real program writes a maze that a tool can read back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "app/ProgramRun.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the real program headless in a private temporary folder, has it write a maze as JSON, and
// checks the parsed result. The tests reach the program through two helpers, one yielding its exit
// code, the other the text of the dump it wrote. They cover the layout of a small maze,
// repeatability by seed, refused arguments and the placing of coins.
class DumpMazeTest : public ::testing::Test {
protected:
    // A folder of its own: the same test may run in several processes at once (ctest -j,
    // two checkouts on one machine).
    testing_support::TempDir temp;
    // Must stay declared after `temp`: members are initialised in order of declaration, and this
    // one reads the folder's path.
    const fs::path dir = temp.path();

    int Run(const std::string& args) {
        return testing_support::RunProgram("--headless " + args, dir).code;
    }
    // A failed run is recorded but doesn't stop the helper, as the ASSERT macros can't be used in
    // a function that returns a value.
    std::string Dump(const std::string& name, const std::string& args) {
        const fs::path file = dir / name;
        EXPECT_EQ(Run("--dump-maze " + file.string() + " " + args), 0) << args;
        return testing_support::ReadText(file);
    }
};

}  // namespace

TEST_F(DumpMazeTest, DumpMaze_DescribesANormalisedMaze) {
    const auto j = nlohmann::json::parse(Dump("a.json", "--seed 3 --maze-rows 5 --maze-columns 7"));
    // Odd sizes come out one smaller: 5 rows become 4 and 7 columns become 6, hence 24 cells.
    EXPECT_EQ(j["rows"], 4);
    EXPECT_EQ(j["columns"], 6);
    EXPECT_EQ(j["seed"], 3);
    EXPECT_EQ(j["activatedCells"], 24);
    const int perCall = j["cellsPerCall"];
    // Each of the 6 columns takes 4 / perCall calls; at 2 cells per call that makes 12 frames.
    EXPECT_EQ(j["layoutFrames"], 6 * (4 / perCall));
    // Integer division drops the remainder: 57 steps would count as 5 frames.
    EXPECT_EQ(j["carveFrames"], j["carveSteps"].get<int>() / 10);
    // Pairs are column then row, counted from 1: the middle two of 6 columns and of 4 rows.
    EXPECT_EQ(j["centreCells"], nlohmann::json::parse("[[3,3],[4,3],[3,2],[4,2]]"));
    ASSERT_EQ(j["cells"].size(), 24u);
    // Creation order: column by column from the bottom row.
    EXPECT_EQ(j["cells"][0]["name"], "Cell - X:1 Y:1");
    EXPECT_EQ(j["cells"][1]["name"], "Cell - X:1 Y:2");
    EXPECT_EQ(j["cells"][4]["name"], "Cell - X:2 Y:1");
    const float s = j["cellSize"];
    // The grid is centred on the origin, so the first cell's centre lies 2.5 cells left of it and
    // 1.5 below.
    EXPECT_FLOAT_EQ(j["cells"][0]["position"][0].get<float>(), s * (0.5f - 3));
    EXPECT_FLOAT_EQ(j["cells"][0]["position"][1].get<float>(), s * (0.5f - 2));
    for (const auto& cell : j["cells"]) {
        SCOPED_TRACE(cell["name"].get<std::string>());
        EXPECT_EQ(cell["cellStarts"], 1);
        for (const char* side : {"up", "down", "left", "right"})
            EXPECT_EQ(cell[side], cell["wallObjects"][side]) << side;
        if (!cell["hasTrap"].get<bool>()) {
            EXPECT_EQ(cell["saw"], "destroyed");
            EXPECT_EQ(cell["spike"], "destroyed");
            EXPECT_EQ(cell["trapQuad"], "destroyed");
        }
        EXPECT_EQ(cell["lamps"].size(), 2u);
    }
}

TEST_F(DumpMazeTest, DumpMaze_SameSeedSameFile) {
    const std::string a = Dump("a.json", "--seed 11 --difficulty 1");
    const std::string b = Dump("b.json", "--seed 11 --difficulty 1");
    const std::string c = Dump("c.json", "--seed 12 --difficulty 1");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const auto j = nlohmann::json::parse(a);
    EXPECT_EQ(j["rows"], 12);  // difficulty 1: 4 + 8
    EXPECT_EQ(j["columns"], 12);
}

TEST_F(DumpMazeTest, DumpMaze_RefusesBadArguments) {
    const std::string file = (dir / "x.json").string();
    const std::string bad[] = {
        "--dump-maze " + file + " --maze-rows 6",
        "--dump-maze " + file + " --maze-rows 6 --maze-columns 6 --difficulty 2",
        "--maze-rows 6 --maze-columns 6",
        "--dump-maze " + file + " --difficulty -1",
        "--dump-maze " + file + " --maze-rows 100000 --maze-columns 4",
    };
    for (const std::string& args : bad) {
        // Exit code 2 marks refused arguments; the valid request below, whose folder doesn't
        // exist, ends with 1 instead.
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_FALSE(fs::exists(file)) << args;
    }
    EXPECT_EQ(Run("--dump-maze " + (dir / "no" / "such" / "dir.json").string()), 1);
}

TEST_F(DumpMazeTest, DumpMaze_CoinsLieOnlyInDeadEndsTurnedToTheirOpenSide) {
    int deadEnds = 0, empty = 0;
    for (int seed = 1; seed <= 5; ++seed) {
        const std::string name = std::to_string(seed) + ".json";
        const auto j =
            nlohmann::json::parse(Dump(name, "--seed " + std::to_string(seed) + " --difficulty 2"));
        for (const auto& cell : j["cells"]) {
            SCOPED_TRACE(cell["name"].get<std::string>() + " of seed " + std::to_string(seed));
            // The order up, right, down, left must match that of `turn` below, as one index serves
            // both.
            const bool walls[4] = {cell["up"], cell["right"], cell["down"], cell["left"]};
            const int standing = walls[0] + walls[1] + walls[2] + walls[3];
            const auto& spot = cell["coinSpot"];
            if (standing != 3) {
                // Any other cell keeps no coins: the spot is gone, or stays empty.
                if (spot != "gone") {
                    EXPECT_FALSE(spot["coinsActive"].get<bool>());
                }
                continue;
            }
            ++deadEnds;
            // Fatal, because indexing a JSON string such as "gone" by key would throw.
            ASSERT_TRUE(spot.is_object()) << "a dead end keeps its spot";
            EXPECT_FALSE(spot["boostBox"].get<bool>());
            if (!spot["coinsActive"].get<bool>()) {
                ++empty;
                continue;
            }
            EXPECT_GT(spot["coins"].get<int>(), 0);
            // The open side: up, right, down, left turn the spot 180, 90, 0, -90 degrees.
            const float turn[4] = {180, 90, 0, -90};
            for (int side = 0; side < 4; ++side) {
                // Just one side is open here, so one angle is compared: with only the right wall
                // missing, side 1 expects 90.
                if (!walls[side]) {
                    EXPECT_FLOAT_EQ(spot["rotationZ"].get<float>(), turn[side]);
                }
            }
        }
    }
    // Keeps the divisor below above zero and the sample large enough: of 51 dead ends, 6 to 15
    // empty ones would pass.
    ASSERT_GT(deadEnds, 50);
    EXPECT_NEAR(static_cast<double>(empty) / deadEnds, 0.2, 0.1) << "1 - Chance of them empty";
}
