// The warning before each of the zone's steps: when it shows, what the outline draws, the
// flashing countdown and the banner line once per step.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "EngineFixture.h"
#include "bots/AnnouncerUI.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "maze/ZoneWarning.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tools/EventLog.h"

using namespace platform;
using game::WarnedSteps;
using game::WarnedStepsAt;
using testing_support::EngineTest;

TEST(ZoneWarning, ShownFromLeadSecondsBeforeAStepUntilItEnds) {
    const std::vector<float> times = {20, 20, 3, 10};
    struct Case {
        int step;
        float left;
        float lead;
        WarnedSteps expected;
    };
    const Case cases[] = {
        {-1, 6, 5, {}},         // counting down, the first step still far off
        {-1, 5, 5, {0, 0}},     // exactly the lead before it
        {-1, 0.1f, 5, {0, 0}},  // about to shrink
        {0, 15, 5, {0, 0}},     // the step runs: its warning stays
        {0, 5, 5, {0, 1}},      // its last seconds also warn of the next
        {1, 6, 5, {1, 1}},      // the previous step's warning is gone once it ended
        {1, 4, 5, {1, 2}},      // a short step after it
        {1, 1, 5, {1, 3}},      // ... and the one after that begins within the lead too
        {3, 2, 5, {3, 3}},      // the last step, to its end
        {4, 1, 5, {}},          // past the steps
        {-1, 0.01f, 0, {}},     // no lead: nothing before a step
        {2, 3, 0, {2, 2}},      // ... but the running step still shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", " << c.left << " s left");
        const WarnedSteps w = WarnedStepsAt(c.step, c.left, times, c.lead);
        EXPECT_EQ(w.first, c.expected.first);
        EXPECT_EQ(w.last, c.expected.last);
        EXPECT_EQ(w.any(), c.expected.any());
    }
}

TEST(ZoneWarning, DashesRunInsideTheEdgeFromEveryCorner) {
    Mesh mesh;
    const Vec2 centre{3, -1}, size{10, 4};
    const float dash = 0.6f, gap = 0.4f, width = 0.1f;
    game::AddDashedSquare(mesh, centre, size, dash, gap, width);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.triangles.size() % 6, 0u);
    for (const Vec3& v : mesh.vertices) {
        const float dx = std::fabs(v.x - centre.x), dy = std::fabs(v.y - centre.y);
        ASSERT_LE(dx, size.x / 2 + 1e-4f);
        ASSERT_LE(dy, size.y / 2 + 1e-4f);
        // On the band along the edge, not across the middle.
        EXPECT_TRUE(dx >= size.x / 2 - width - 1e-4f || dy >= size.y / 2 - width - 1e-4f)
            << v.x << ", " << v.y;
    }
    for (Vec2 corner : {Vec2{-5, 2}, Vec2{5, 2}, Vec2{5, -2}, Vec2{-5, -2}}) {
        const Vec2 at = centre + corner;
        EXPECT_TRUE(std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                                [&](const Vec3& v) {
                                    return std::fabs(v.x - at.x) < 1e-4f &&
                                           std::fabs(v.y - at.y) < 1e-4f;
                                }))
            << "no dash on the corner " << at.x << ", " << at.y;
    }
    // Dashes cover dash / (dash + gap) of the perimeter: an outline, not a line.
    float area = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
                   c = mesh.vertices[mesh.triangles[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 2 * (size.x + size.y) * dash / (dash + gap) * width, 1e-3);
}

namespace {

class ZoneWarningTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject& label = SceneObject::Create("Timer");
        timerText = &label.AddComponent<Text>();
        auto& timer = label.AddComponent<game::RedSquareTimer>();
        timer.Text = *timerText;
        banner = &SceneObject::Create("Banner").AddComponent<game::AnnouncerUI>();

        // The zone under a parent of scale 2, off the origin: the outline must follow both.
        SceneObject& parent = SceneObject::Create("Level");
        parent.transform().SetLocalScale({2, 2, 1});
        SceneObject& obj = SceneObject::Create("RedSquare", &parent);
        obj.transform().SetPosition({3, -1, 0});
        obj.transform().SetLocalScale({10, 10, 1});
        zone = &obj.AddComponent<game::RedSquare>();
        zone->_redSquareTimer = timer;
        zone->StartingTime = 7;
        zone->TimePerShrink = {8, 6};
        zone->ShrinkToSize = {{6, 6, 1}, {2, 2, 1}};

        SceneObject& w = SceneObject::Create("Zone Warning");
        filter = &w.AddComponent<MeshFilter>();
        auto& outline = w.AddComponent<MeshRenderer>();
        warning = &w.AddComponent<game::ZoneWarning>();
        warning->zone = *zone;
        warning->timerText = *timerText;
        warning->announcer = *banner;
        warning->outline = outline;
        warning->lead = 5;
        EventLog::Open(logFile.string());
    }
    void TearDown() override {
        EventLog::Close();
        std::filesystem::remove(logFile);
    }

    /// Steps until `seconds` of game time have passed since the zone's Setup.
    void RunTo(float seconds) {
        while (elapsed_ + 0.5 * testing_support::kDt < seconds) {
            Step();
            elapsed_ += testing_support::kDt;
        }
    }
    /// The outline's extent, or an empty rect when nothing is drawn.
    Rect Outline() const {
        Rect r;
        if (!filter->mesh || !filter->mesh->Bounds(r)) return {};
        return r;
    }
    int BannerLines() const {
        return static_cast<int>(std::count(banner->Queue.begin(), banner->Queue.end(),
                                           std::string("The zone is closing!")));
    }
    std::vector<int> LoggedSteps() const {
        std::vector<int> steps;
        std::ifstream in(logFile);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["event"] == "zoneWarning") steps.push_back(j["step"].get<int>());
        }
        return steps;
    }

    const std::filesystem::path logFile =
        std::filesystem::temp_directory_path() /
        ("mazerace-zonewarning-" + std::to_string(::getpid()) + ".jsonl");
    Text* timerText = nullptr;
    game::AnnouncerUI* banner = nullptr;
    game::RedSquare* zone = nullptr;
    MeshFilter* filter = nullptr;
    game::ZoneWarning* warning = nullptr;
    double elapsed_ = 0;
};

}  // namespace

TEST_F(ZoneWarningTest, ZoneWarning_OutlinesTheNextEdgeFlashesTheTimerAndAnnouncesEachStepOnce) {
    zone->Setup();
    RunTo(1.5f);  // 5.5 s before the first step
    EXPECT_FALSE(warning->shown.any());
    EXPECT_EQ(Outline().width, 0);
    EXPECT_EQ(BannerLines(), 0);

    // From 5 s before the first step: its edge, 6 units of local scale under a parent of 2.
    RunTo(2.1f);
    EXPECT_EQ(warning->shown, (WarnedSteps{0, 0}));
    Rect r = Outline();
    EXPECT_NEAR(r.width, 12, 1e-3);
    EXPECT_NEAR(r.center().x, 3, 1e-3);
    EXPECT_NEAR(r.center().y, -1, 1e-3);
    EXPECT_EQ(BannerLines(), 1);
    // The countdown's label flashes, dim and bright, through the warning.
    float dimmest = 1, brightest = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        elapsed_ += testing_support::kDt;
        dimmest = std::min(dimmest, timerText->color.a);
        brightest = std::max(brightest, timerText->color.a);
    }
    EXPECT_LT(dimmest, 0.5f);
    EXPECT_GT(brightest, 0.9f);

    // The first step's last 5 s: its edge and the next one's.
    RunTo(10.1f);
    EXPECT_EQ(warning->shown, (WarnedSteps{0, 1}));
    EXPECT_NEAR(Outline().width, 12, 1e-3);
    EXPECT_EQ(BannerLines(), 2);
    // Once the first step ended, only the last step's edge of 2 x 2.
    RunTo(15.1f);
    EXPECT_EQ(warning->shown, (WarnedSteps{1, 1}));
    EXPECT_NEAR(Outline().width, 4, 1e-3);

    // After the last step: nothing drawn, the label steady again, no further line.
    RunTo(21.5f);
    EXPECT_FALSE(zone->running());
    EXPECT_FALSE(warning->shown.any());
    EXPECT_EQ(Outline().width, 0);
    EXPECT_EQ(timerText->color.a, 1);
    EXPECT_EQ(BannerLines(), 2);
    EXPECT_EQ(LoggedSteps(), (std::vector<int>{0, 1}));
}
