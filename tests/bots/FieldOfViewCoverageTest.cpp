// The coverage measure on shapes whose answer is known, then the shipped cone in generated
// 24 x 24 mazes: what it shows lies in sight, and what lies in sight it shows.
#include <string>

#include "EngineFixture.h"
#include "bots/FieldOfView.h"
#include "bots/FieldOfViewCoverage.h"
#include "content/MazeContent.h"
#include "content/ViewConeContent.h"
#include "maze/MazeGenerator.h"
#include "platform/physics/BoxCollider2D.h"

using namespace platform;
using game::FieldOfView;
using game::ViewCoverage;
using testing_support::EngineTest;

namespace {

class FieldOfViewCoverageTest : public EngineTest {
protected:
    ContentFile viewcone = ContentFile::Load("viewcone");

    FieldOfView& MakeViewer(Vec3 at) {
        auto& character = SceneObject::Create("Player");
        character.SetActive(false);
        FieldOfView& fov = game::AddViewCone(character, viewcone);
        character.transform().SetLocalPosition(at);
        character.transform().SetLocalScale({0.1f, 0.1f, 1});
        character.SetActive(true);
        fov.SetEnabled(true);
        return fov;
    }
    static void Wall(Vec2 lo, Vec2 hi) {
        auto& w = SceneObject::Create("Wall");
        w.layer = 8;
        w.transform().SetLocalPosition(Vec3{(lo + hi) / 2});
        w.AddComponent<BoxCollider2D>().SetSize(hi - lo);
    }
};

}  // namespace

TEST_F(FieldOfViewCoverageTest, KnownShapes_GiveTheirShares) {
    FieldOfView& fov = MakeViewer({1, 1, 0});
    Step();
    // Open space: the fan is the disc but for the slivers its chords cut off.
    ViewCoverage open = game::MeasureViewCoverage(fov, 0.05f);
    EXPECT_NEAR(open.samples, 3.14159 * 36 / 0.0025, 0.01 * open.samples);
    EXPECT_EQ(open.inSight, open.samples);
    EXPECT_EQ(open.beyondSight, 0);
    EXPECT_LT(open.leftOutShare(), 0.001);

    // Half the sweep: half the disc is left out.
    fov.viewAngle = 180;
    Step();
    EXPECT_NEAR(game::MeasureViewCoverage(fov, 0.05f).leftOutShare(), 0.5, 0.01);

    // A wall to the right: the floor behind it is out of sight, and the mesh stops at it.
    fov.viewAngle = 360;
    Wall({3, -10}, {3.2f, 10});
    Step();
    ViewCoverage walled = game::MeasureViewCoverage(fov, 0.05f);
    EXPECT_LT(walled.inSight, open.inSight * 0.9);
    EXPECT_EQ(walled.beyondSight, 0);
    EXPECT_LT(walled.leftOutShare(), 0.002);

    // A mesh left where it was while its character moved on shows what is now out of sight.
    fov.SetEnabled(false);
    fov.transform().SetLocalPosition({4, 1, 0});
    EXPECT_GT(game::MeasureViewCoverage(fov, 0.05f).beyondShare(), 0.3);
}

TEST_F(FieldOfViewCoverageTest, GeneratedMazes_TheConeShowsWhatIsInSightAndNothingElse) {
    auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
    game::ConfigureMazeGenerator(g, ContentFile::Load("maze"));
    bool finished = false;
    g.MazeGenerationFinished.AddListener([&] { finished = true; });
    g.GenerateMaze(24, 24);
    ASSERT_TRUE(engine.StepUntil([&] { return finished; }, 5000));
    Step();

    FieldOfView& fov = MakeViewer({});
    ViewCoverage total;
    std::string worst;
    double worstLeftOut = 0;
    for (int i = 0; i < 24; ++i) {
        // Anywhere a character can stand: a random cell, off its centre.
        const int x = Random::Range(1, 25), y = Random::Range(1, 25);
        const Vec3 centre = g.CellAt(x, y)->cellObject->transform().position();
        const Vec3 at = centre + Vec3{Random::Range(-0.6f, 0.6f), Random::Range(-0.6f, 0.6f), 0};
        fov.transform().SetPosition(at);
        Step();
        ViewCoverage c = game::MeasureViewCoverage(fov, 0.04f);
        if (c.leftOutShare() > worstLeftOut) {
            worstLeftOut = c.leftOutShare();
            worst = std::to_string(at.x) + "," + std::to_string(at.y);
        }
        total += c;
    }
    RecordProperty("leftOutShare", std::to_string(total.leftOutShare()));
    RecordProperty("beyondShare", std::to_string(total.beyondShare()));
    EXPECT_LE(total.leftOutShare(), 0.01) << "worst at " << worst;
    EXPECT_LE(total.beyondShare(), 0.001);
    EXPECT_GT(total.inSight, 0);
}
