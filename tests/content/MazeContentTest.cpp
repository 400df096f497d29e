// The cell template from maze.json: its parts, their geometry once a cell has settled, and the
// wiring of CellStart.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "content/MazeContent.h"
#include "maze/CellLight.h"
#include "maze/CellScript.h"
#include "maze/CellTrap.h"
#include "maze/CellVisual.h"
#include "maze/LightController.h"
#include "maze/MazeGenerator.h"
#include "maze/Saw.h"
#include "maze/Spikes.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "round/CoinSpawn.h"

using namespace platform;
using game::CellLight;
using game::CellScript;
using TrapType = CellScript::TrapType;
using testing_support::EngineTest;

namespace {

bool IsUnder(const SceneObject* obj, const SceneObject* ancestor) {
    for (; obj; obj = obj->parent())
        if (obj == ancestor) return true;
    return false;
}

class MazeContentTest : public EngineTest {
protected:
    ContentFile content = ContentFile::Load("maze");
    float cellSize = content.Get<float>("generator/cellSize");

    CellScript& MakeCell(Vec3 at = {}) {
        return *Instantiate(game::MakeCellTemplate(content), at).GetComponent<CellScript>();
    }
};

}  // namespace

TEST_F(MazeContentTest, CellTemplate_HasEveryPartTheCellNeeds) {
    CellScript& cell = MakeCell();
    SceneObject& root = cell.sceneObject();
    EXPECT_NE(root.GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_FLOAT_EQ(cell.CellSize, cellSize);
    const float h = cellSize / 2;
    const std::pair<Ref<SceneObject>, Vec2> walls[] = {
        {cell.wallL, {-h, 0}}, {cell.wallR, {h, 0}}, {cell.wallU, {0, h}}, {cell.wallD, {0, -h}}};
    for (auto& [wall, at] : walls) {
        ASSERT_TRUE(wall);
        EXPECT_EQ(wall->parent(), &root);
        EXPECT_EQ(wall->transform().localPosition(), Vec3(at));
        EXPECT_EQ(wall->layer, 8);
        EXPECT_TRUE(wall->activeSelf());
        auto* box = wall->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        // Each wall spans the whole side and overlaps its neighbours at the corners.
        EXPECT_GT(std::max(box->size().x, box->size().y), cellSize);
    }
    EXPECT_TRUE(cell.up && cell.down && cell.left && cell.right);
    EXPECT_FALSE(cell.hasTrap);
    for (auto* trap : {&cell.Saw, &cell.Spike, &cell.TrapQuad}) {
        ASSERT_TRUE(*trap);
        EXPECT_FALSE((*trap)->activeSelf()) << (*trap)->name << " starts switched off";
    }
    ASSERT_TRUE(cell.insideCellCollider);
    EXPECT_EQ(cell.insideCellCollider->sceneObject().layer, 12);
    EXPECT_TRUE(cell.insideCellCollider->isTrigger());
    EXPECT_LT(cell.insideCellCollider->size().x, cellSize) << "inside the walls";

    // Culling shows and hides looks only: never walls, the inner area or the traps, whose
    // routines would stop with them.
    ASSERT_FALSE(cell.CullObjects.empty());
    for (auto& culled : cell.CullObjects)
        for (const Ref<SceneObject>& kept :
             {cell.wallL, cell.wallR, cell.wallU, cell.wallD,
              Ref<SceneObject>(cell.insideCellCollider->sceneObject()), cell.Saw, cell.Spike})
            EXPECT_FALSE(IsUnder(kept.get(), culled.get()))
                << kept->name << " under " << culled->name;

    auto lamps = root.GetComponentsInChildren<CellLight>(true);
    ASSERT_EQ(lamps.size(), 2u);
    EXPECT_EQ(lamps[0]->lightType, CellLight::myEnum::Corner);
    EXPECT_EQ(lamps[1]->lightType, CellLight::myEnum::Corridor);
    for (auto* lamp : lamps) {
        EXPECT_EQ(lamp->cell.get(), &cell);
        ASSERT_NE(lamp->GetComponent<Light2D>(), nullptr);
        EXPECT_EQ(lamp->GetComponent<Light2D>()->shadowMask, 1u << 8) << "stops at walls";
        EXPECT_TRUE(lamp->GetComponent<Light2D>()->insideMaskOnly) << "lights only the view";
    }
    // Designed in the up-left corner.
    EXPECT_LT(lamps[0]->transform().localPosition().x, 0);
    EXPECT_GT(lamps[0]->transform().localPosition().y, 0);
    auto* visual = root.GetComponent<game::CellVisual>();
    ASSERT_NE(visual, nullptr);
    ASSERT_TRUE(visual->lightController);
    EXPECT_EQ(visual->lightController->lightObjects.size(), 2u);
    auto* decoration = root.GetComponentInChildren<game::CellTrap>(true);
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->cell.get(), &cell);
    EXPECT_FALSE(decoration->sceneObject().children().empty());
}

TEST_F(MazeContentTest, CellTemplate_TrapsTurnOntoTheirWalls) {
    struct Case {
        TrapType trap;
        Vec2 side;   ///< where the trap sits, from the cell's centre
        Vec2 right;  ///< its local x axis: spikes push out, saws come out along it
    };
    const Case cases[] = {
        {TrapType::SpikeL, {-1, 0}, {1, 0}},   {TrapType::SpikeU, {0, 1}, {0, -1}},
        {TrapType::SpikeR, {1, 0}, {-1, 0}},   {TrapType::SpikeD, {0, -1}, {0, 1}},
        {TrapType::SawVert, {-1, 0}, {1, 0}},   // hides in the left wall, runs down
        {TrapType::SawHoriz, {0, -1}, {0, 1}},  // hides in the lower wall, runs right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::TrapTypeName(c.trap));
        CellScript& cell = MakeCell({10, 20, 0});
        cell.hasTrap = true;
        cell.Trap = c.trap;
        cell.CellWalls();
        const bool saw = c.trap == TrapType::SawVert || c.trap == TrapType::SawHoriz;
        SceneObject& pivot = saw ? *cell.Saw : *cell.Spike;
        // The pivot carries the trap and the plate that springs it.
        SceneObject* trap = pivot.FindChild(saw ? "SawTrap" : "SpikeTrap");
        ASSERT_TRUE(trap);
        ASSERT_TRUE(pivot.FindChild("Plate"));
        Transform& t = trap->transform();
        const Vec2 offset = t.position().xy() - Vec2{10, 20};
        EXPECT_GT(Vec2::Dot(offset, c.side), 0.1f) << "on the wrong side";
        EXPECT_NEAR(Vec2::Dot(offset, {c.side.y, c.side.x}), 0, 1e-4);
        EXPECT_NEAR(t.right().x, c.right.x, 1e-5);
        EXPECT_NEAR(t.right().y, c.right.y, 1e-5);
        if (c.trap == TrapType::SawHoriz) {
            EXPECT_NEAR(-t.up().x, 1, 1e-5) << "runs along -up, to the right";
        }
        if (c.trap == TrapType::SawVert) {
            EXPECT_NEAR(-t.up().y, -1, 1e-5) << "runs along -up, downward";
        }
        EXPECT_TRUE(cell.TrapQuad->activeSelf());
    }
}

TEST_F(MazeContentTest, CellTemplate_CellStartPlacesLampsAndDecoration) {
    // Walls up and right stand: a corner of the maze's top-right, open below and to the left.
    CellScript& cell = MakeCell();
    cell.down = false;
    cell.left = false;
    auto lamps = cell.sceneObject().GetComponentsInChildren<CellLight>(true);
    const Vec3 designed = lamps[0]->transform().localPosition();
    cell.CellWalls();
    EXPECT_TRUE(lamps[0]->sceneObject().activeSelf());
    EXPECT_EQ(lamps[0]->transform().localPosition(), Vec3(-designed.x, designed.y, designed.z));
    EXPECT_FALSE(lamps[1]->sceneObject().activeSelf()) << "not a straight corridor";
    for (auto* lamp : lamps) EXPECT_TRUE(lamp->GetComponent<Light2D>()->computeOnce);
    auto* decoration = cell.sceneObject().GetComponentInChildren<game::CellTrap>(true);
    if (decoration->sceneObject().activeSelf()) {
        EXPECT_FLOAT_EQ(decoration->transform().rotationZ(), 270);
    }
    for (auto& piece : decoration->sceneObject().children()) EXPECT_TRUE(piece->activeSelf());
}

TEST_F(MazeContentTest, CellTemplate_CorridorLampTurnsForAHorizontalCorridor) {
    CellScript& cell = MakeCell();
    cell.left = false;
    cell.right = false;
    auto lamps = cell.sceneObject().GetComponentsInChildren<CellLight>(true);
    cell.CellWalls();
    EXPECT_FALSE(lamps[0]->sceneObject().activeSelf());
    EXPECT_TRUE(lamps[1]->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(lamps[1]->transform().localEulerAngles().z, 90);
}

TEST_F(MazeContentTest, CellTemplate_WallsAndInsideAreasInAGeneratedMaze) {
    auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
    game::ConfigureMazeGenerator(g, content);
    bool finished = false;
    g.MazeGenerationFinished.AddListener([&] { finished = true; });
    g.GenerateMaze(4, 4);
    ASSERT_TRUE(engine.StepUntil([&] { return finished; }, 1000));
    Step();
    const uint32_t walls = 1u << 8, inside = 1u << 12;
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 4; ++y) {
            CellScript& cell = *g.CellAt(x, y)->cScript;
            SCOPED_TRACE(cell.sceneObject().name);
            const Vec2 centre = cell.transform().position().xy();
            // A probe at the centre finds this cell's own inside area and no wall.
            Collider2D* found = Physics2D::OverlapBox(centre, {1, 1}, inside);
            EXPECT_EQ(found, cell.insideCellCollider.get());
            EXPECT_EQ(Physics2D::OverlapBox(centre, {1, 1}, walls), nullptr);
            // A wall's collider stands exactly where its flag says it does.
            const float h = cellSize / 2;
            const std::pair<bool, Vec2> sides[] = {{cell.left, {-h, 0}},
                                                   {cell.right, {h, 0}},
                                                   {cell.up, {0, h}},
                                                   {cell.down, {0, -h}}};
            for (auto [stands, at] : sides)
                EXPECT_EQ(Physics2D::OverlapBox(centre + at, {0.05f, 0.05f}, walls) != nullptr,
                          stands)
                    << at.x << "," << at.y;
        }
}

TEST_F(MazeContentTest, ConfigureMazeGenerator_ReadsTheGeneratorSettings) {
    auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
    game::ConfigureMazeGenerator(g, content);
    EXPECT_FLOAT_EQ(g.cellSize, cellSize);
    EXPECT_EQ(g.CellsPerCall, content.Get<int>("generator/cellsPerCall"));
    EXPECT_TRUE(g.cellTemplate.valid());
}

TEST(MazeContent, BadValuesNameTheirKey) {
    struct Case {
        const char* path;  ///< '/'-separated key to replace
        nlohmann::json value;
        const char* mentions;
    };
    const Case cases[] = {
        {"cell/wall/color", "grey", "cell/wall/color"},
        {"cell/wall/color", "#12345", "cell/wall/color"},
        {"cell/saw/offset", nlohmann::json::array({1}), "cell/saw/offset"},
        {"cell/decoration/trapType", "Saw", "cell/decoration/trapType"},
        {"cell/decoration/pieces", nlohmann::json::array({{{"sprite", "x"}}}),
         "cell/decoration/pieces/0/color"},
        {"generator/cellsPerCall", 0, "generator/cellsPerCall"},
        {"cell/cornerLamp/shadowLayers", nlohmann::json::array({40}),
         "cell/cornerLamp/shadowLayers"},
    };
    std::ifstream in(ContentFile::AssetDir() / "content" / "maze.json");
    const nlohmann::json good = nlohmann::json::parse(in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        nlohmann::json j = good;
        j[nlohmann::json::json_pointer(std::string("/") + c.path)] = c.value;
        const ContentFile f = ContentFile::FromJson("maze.json", j);
        Engine engine;
        auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
        try {
            game::ConfigureMazeGenerator(g, f);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("maze.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(MazeContentTest, CellTemplate_PlatesSpringTheirTrapsAndHangFromThePivots) {
    for (TrapType kind : {TrapType::SawVert, TrapType::SawHoriz, TrapType::SpikeU}) {
        SCOPED_TRACE(game::TrapTypeName(kind));
        CellScript& cell = MakeCell({20, 0, 0});
        cell.hasTrap = true;
        cell.Trap = kind;
        cell.CellWalls();
        const bool isSaw = kind != TrapType::SpikeU;
        SceneObject& pivot = isSaw ? *cell.Saw : *cell.Spike;
        SceneObject* plate = pivot.FindChild("Plate");
        ASSERT_TRUE(plate);
        EXPECT_NE(plate->layer, 12);
        EXPECT_NE(plate->layer, 14);
        // Within the cell, even shifted at random.
        const Vec2 off = plate->transform().position().xy() - Vec2{20, 0};
        EXPECT_LE(std::max(std::fabs(off.x), std::fabs(off.y)), cellSize / 2 - 0.3f);
        Step();

        SceneObject& body = SceneObject::Create("Bot");
        body.tag = "Enemy";
        body.transform().SetPosition(plate->transform().position());
        body.AddComponent<Rigidbody2D>();
        body.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        Step(2);
        if (isSaw) {
            auto* saw = pivot.GetComponentInChildren<game::Saw>();
            ASSERT_TRUE(saw);
            EXPECT_TRUE(saw->used);
        } else {
            auto* spikes = pivot.GetComponentInChildren<game::Spikes>();
            ASSERT_TRUE(spikes);
            EXPECT_TRUE(spikes->Activated);
        }
        Destroy(body);
        Destroy(cell.sceneObject());
        Step();
    }
}

/// Coin spots sit switched off in the template (none of their coins or boxes in the physics
/// world) and come on as the maze settles, where they stay: dead ends keep working coins.
TEST_F(MazeContentTest, CellTemplate_CoinSpotsComeOnWhereTheyStay) {
    const uint32_t coinLayer = 1u << content.Get<int>("cell/coinSpot/coin/layer");
    CellScript& lone = MakeCell();
    Step();
    EXPECT_EQ(Physics2D::OverlapCircle(lone.transform().position().xy(), cellSize, coinLayer),
              nullptr);
    Destroy(lone.sceneObject());

    auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
    game::ConfigureMazeGenerator(g, content);
    bool finished = false;
    g.MazeGenerationFinished.AddListener([&] { finished = true; });
    g.GenerateMaze(8, 8);
    ASSERT_TRUE(engine.StepUntil([&] { return finished; }, 2000));
    Step();
    int withCoins = 0;
    for (auto& [key, cell] : g.allCells) {
        auto* spot = cell.cellObject->GetComponentInChildren<game::CoinSpawn>(true);
        if (!spot) continue;
        EXPECT_TRUE(spot->sceneObject().activeInHierarchy());
        if (!spot->Coins->activeSelf()) continue;
        ++withCoins;
        for (auto& coin : spot->Coins->children()) {
            Collider2D* found =
                Physics2D::OverlapCircle(coin->transform().position().xy(), 0.01f, coinLayer);
            EXPECT_TRUE(found && &found->sceneObject() == coin.get());
        }
    }
    EXPECT_GT(withCoins, 0);
}
