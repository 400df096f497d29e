// The view cone as characters carry it, and bad values in viewcone.json.
#include <fstream>

#include "EngineFixture.h"
#include "bots/FieldOfView.h"
#include "content/ViewConeContent.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using game::FieldOfView;
using testing_support::EngineTest;

// Checks the cone as a template leaves it, then the change when it is switched on. The builder
// captures the content by reference, so `f` must outlive the template's use.
TEST_F(EngineTest, ViewConeContent_ASwitchedOffConeWithItsHolderAtTheOrigin) {
    const ContentFile f = ContentFile::Load("viewcone");
    Template character("Character", [&f](SceneObject& root) { game::AddViewCone(root, f); });
    // Placed off the origin and turned by 40 so that the zero local position and angles below
    // prove the holder follows its character.
    SceneObject& c = Instantiate(character, {3, 5, 0}, 40);
    auto* fov = c.GetComponent<FieldOfView>();
    ASSERT_NE(fov, nullptr);
    EXPECT_FALSE(fov->enabled()) << "only the spawn switches it on";
    // The mask has one bit per layer, so layer 8 alone is 1 << 8 = 256.
    EXPECT_EQ(fov->obstacleMask, 1u << 8) << "walls only";
    EXPECT_FLOAT_EQ(fov->viewAngle, 360);
    // Angle times resolution, rounded, must give at least one step; a resolution of 0.001 would
    // give 0.36, which rounds to 0.
    EXPECT_GE(std::lround(fov->viewAngle * fov->meshResolution), 1);
    ASSERT_TRUE(fov->meshObject);
    SceneObject& holder = *fov->meshObject;
    EXPECT_EQ(holder.parent(), &c);
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_EQ(holder.transform().localPosition(), Vec3{});
    EXPECT_EQ(holder.transform().localEulerAngles(), Vec3{});
    EXPECT_EQ(holder.transform().localScale(), Vec3::One());
    EXPECT_EQ(fov->viewMeshFilter.get(), holder.GetComponent<MeshFilter>());
    auto* renderer = holder.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isMask);
    EXPECT_TRUE(renderer->lightsDarkness);
    EXPECT_FALSE(renderer->drawFill);

    // Switched on, it sweeps at once.
    fov->SetEnabled(true);
    // The holder is active before any frame runs; the rays are counted only after one.
    EXPECT_TRUE(holder.activeSelf());
    Step();
    // A sweep of n steps has n + 1 rays, one at each end.
    EXPECT_EQ(fov->raysCast(), fov->stepCount + 1);
}

TEST(ViewConeContent, BadValuesNameTheirKey) {
    struct Case {
        const char* path;
        nlohmann::json value;
        const char* mentions;
    };
    // One broken key per case: a word for a number, layer 32 where a 32-bit mask ends at 31, an
    // angle above 360, a resolution too small for one step, and a word for a colour.
    const Case cases[] = {
        {"fieldOfView/viewRadius", "far", "fieldOfView/viewRadius"},
        {"fieldOfView/obstacleLayers", nlohmann::json::array({32}), "fieldOfView/obstacleLayers"},
        {"fieldOfView/viewAngle", 400, "fieldOfView/viewAngle"},
        {"fieldOfView/meshResolution", 0.001, "fieldOfView/meshResolution"},
        {"viewMesh/lightColor", "grey", "viewMesh/lightColor"},
    };
    // Starting from the shipped file leaves the replaced value as the only thing wrong.
    std::ifstream in(ContentFile::AssetDir() / "content" / "viewcone.json");
    const nlohmann::json good = nlohmann::json::parse(in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        nlohmann::json j = good;
        j[nlohmann::json::json_pointer(std::string("/") + c.path)] = c.value;
        const ContentFile f = ContentFile::FromJson("viewcone.json", j);
        // A new engine for each case keeps one case's objects out of the next.
        Engine engine;
        SceneObject& character = SceneObject::Create("Character");
        character.SetActive(false);  // as inside a template's builder
        try {
            game::AddViewCone(character, f);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("viewcone.json"), std::string::npos) << e.what();
        }
    }
}
