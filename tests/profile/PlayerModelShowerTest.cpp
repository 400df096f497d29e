// The shop's turning copy of the chosen character.
#include "profile/PlayerModelShower.h"
#include "profile/ShopFixture.h"

using namespace platform;
using namespace testing_support;
using game::PlayerModelShower;

namespace {

class ModelShowerTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        WriteBytes(SaveFile(), game::EncodePlayerData(Profile(0, 2, {true, true, true, true})));
        SceneObject::Create("Characters").AddComponent<game::CharactersContainer>().Characters =
            StatCharacters();
        profile = &Instantiate(ProfileObject());
        data = profile->GetComponent<game::Data>();
        SceneObject& panel = SceneObject::Create("Stats");
        stats = &panel.AddComponent<game::StatsManagerUI>();
    }
    PlayerModelShower& MakeShower(Vec3 at = {3, 4, 0}, float scale = 1) {
        SceneObject& o = SceneObject::Create("Model View");
        o.SetActive(false);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale({scale, scale, scale});
        auto& shower = o.AddComponent<PlayerModelShower>();
        shower.StatsManagerUI = stats;
        o.SetActive(true);
        return shower;
    }
};

TEST_F(ModelShowerTest, CopiesTheStoredCharacterSmallAtItsOwnPlace) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        PlayerModelShower& shower = MakeShower({3, 4, 0}, scale);
        SceneObject* model = shower.PlayerModel.get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->transform().parent(), &shower.transform());
        EXPECT_TRUE(model->activeSelf());
        EXPECT_EQ(model->GetComponent<SpriteRenderer>()->sprite, "character2");
        EXPECT_EQ(model->transform().localPosition(), (Vec3{0, 0, 0}));
        // A thirtieth of the stored copy's size in the world, whatever the view's own scale.
        EXPECT_NEAR(model->transform().lossyScale().x, 1.0f / 30, 1e-6);
        EXPECT_EQ(model->transform().position(), (Vec3{3, 4, 0}));
        EXPECT_EQ(stats->Character.get(), model);
        EXPECT_EQ(stats->Health, HealthOf(2));
        EXPECT_FLOAT_EQ(stats->Speed, SpeedOf(2));
        EXPECT_FLOAT_EQ(stats->SpellCooldown, CooldownOf(2));
        EXPECT_EQ(profile->transform().childCount(), 1) << "the stored copy stays where it is";
        Destroy(shower.sceneObject());
        Step();
    }
}

TEST_F(ModelShowerTest, TurnsNinetyDegreesPerSecondOfGameTime) {
    PlayerModelShower& shower = MakeShower();
    Step(30, 1.0 / 60);
    EXPECT_NEAR(shower.PlayerModel->transform().localEulerAngles().z, 45, 1e-3);
    Time::SetTimeScale(0);
    Step(60, 1.0 / 60);
    EXPECT_NEAR(shower.PlayerModel->transform().localEulerAngles().z, 45, 1e-3);
    Time::SetTimeScale(2);
    Step(30, 1.0 / 60);
    EXPECT_NEAR(shower.PlayerModel->transform().localEulerAngles().z, 135, 1e-3);
}

TEST_F(ModelShowerTest, WaitsForTheStoredCopy) {
    // After a round the stored copy has gone with the game scene until the menu rebuilds it.
    for (auto& child : profile->children()) Destroy(*child);
    Step();
    ASSERT_EQ(profile->transform().childCount(), 0);
    PlayerModelShower& shower = MakeShower();
    Step(5);
    EXPECT_FALSE(shower.PlayerModel);
    data->LoadCharacter();
    Step();
    ASSERT_TRUE(shower.PlayerModel);
    EXPECT_EQ(shower.PlayerModel->GetComponent<SpriteRenderer>()->sprite, "character2");
    EXPECT_EQ(stats->Health, HealthOf(2));
}

TEST_F(ModelShowerTest, SwitchedOffItGoesWithItsModel) {
    PlayerModelShower& shower = MakeShower();
    Ref<SceneObject> view = &shower.sceneObject();
    Ref<SceneObject> model = shower.PlayerModel;
    view->SetActive(false);
    Step();
    EXPECT_FALSE(view);
    EXPECT_FALSE(model);
    EXPECT_EQ(profile->transform().childCount(), 1);
}

}  // namespace
