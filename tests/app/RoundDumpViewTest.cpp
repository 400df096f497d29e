// `--dump-round` group `view`: the live cone of the player as drawn, or null before the spawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;

// Run plays the same seeded round for a chosen number of frames and returns the parsed dump. The
// test calls it twice, once stopping before the player has spawned and once well after, and checks
// the second cone's mesh against the player's position and the cone's own settings. Both runs
// write the same round.json, so a result must be parsed before the next run replaces it.
class RoundDumpViewTest : public ::testing::Test {
protected:
    nlohmann::json Run(int frames) {
        const testing_support::ProgramRun run = testing_support::RunProgram(
            "--headless --difficulty 1 --seed 3 --frames " + std::to_string(frames) +
                " --data-dir data --dump-round round.json",
            temp.path());
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and this
        // function returns one.
        EXPECT_EQ(run.code, 0) << run.err;
        // The last argument turns exceptions off: an unreadable dump becomes a discarded value,
        // which then fails the caller's contains or is_object check instead of throwing.
        return nlohmann::json::parse(testing_support::ReadText(temp.path() / "round.json"), nullptr,
                                     false);
    }

    testing_support::TempDir temp;
};

}  // namespace

TEST_F(RoundDumpViewTest, RoundDumpView_NullBeforeTheSpawnThenTheConeAsDrawn) {
    const nlohmann::json early = Run(1);
    ASSERT_TRUE(early.contains("view"));
    EXPECT_TRUE(early["view"].is_null());

    const nlohmann::json round = Run(200);
    ASSERT_TRUE(round["player"].is_object()) << "the player has spawned";
    const nlohmann::json& v = round["view"];
    ASSERT_TRUE(v.is_object());
    for (const char* key : {"viewRadius", "viewAngle", "obstacleMask", "meshResolution",
                            "edgeResolveIterations", "edgeDstThreshold", "stepCount", "rays"})
        EXPECT_TRUE(v[key].is_number()) << key;
    const int steps = v["stepCount"];
    // An angle of 90 with a resolution of 0.5, for example, must give 45 steps.
    EXPECT_EQ(steps, std::lround(v["viewAngle"].get<double>() * v["meshResolution"].get<double>()));
    // Steps are the gaps between rays, so 45 steps need at least 46 rays to cover both edges of
    // the cone.
    EXPECT_GE(v["rays"].get<int>(), steps + 1);

    const auto& vertices = v["vertices"];
    const auto& triangles = v["triangles"];
    // The player's own vertex plus one outline point for each of the steps + 1 rays.
    ASSERT_GE(vertices.size(), static_cast<size_t>(steps + 2));
    // A fan over V vertices has V - 2 triangles of three indices each: 5 vertices give 3 triangles
    // and 9 indices.
    ASSERT_EQ(triangles.size(), 3 * (vertices.size() - 2));
    const double px = round["player"]["position"][0], py = round["player"]["position"][1];
    EXPECT_NEAR(vertices[0][0].get<double>(), px, 1e-4) << "vertex 0 is the player";
    EXPECT_NEAR(vertices[0][1].get<double>(), py, 1e-4);
    const double radius = v["viewRadius"];
    int walls = 0;
    for (size_t k = 1; k < vertices.size(); ++k) {
        const double d =
            std::hypot(vertices[k][0].get<double>() - px, vertices[k][1].get<double>() - py);
        EXPECT_LE(d, radius + 1e-3) << k;
        // A vertex clearly nearer than the full radius marks a ray that was stopped; the 1e-3
        // margin keeps rounding from counting as a wall.
        walls += d < radius - 1e-3 ? 1 : 0;
    }
    EXPECT_GT(walls, 0) << "in a maze some rays stop at walls";
    // Each triangle joins the player to two neighbouring outline points: 5 vertices give 0,1,2
    // then 0,2,3 then 0,3,4.
    for (size_t k = 0; k + 2 < vertices.size(); ++k) {
        EXPECT_EQ(triangles[3 * k], 0);
        EXPECT_EQ(triangles[3 * k + 1], k + 1);
        EXPECT_EQ(triangles[3 * k + 2], k + 2);
    }
}
