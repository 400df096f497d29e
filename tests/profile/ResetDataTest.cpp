// Clearing the profile from its control.
#include <gtest/gtest.h>

#include "profile/ProfileFixture.h"
#include "profile/ResetData.h"

using namespace platform;
using namespace testing_support;
using game::Data;
using game::MoneyManager;

TEST_F(ProfileTest, ResetData_ClearsSavesAndReloads) {
    struct Case {
        const char* name;
        game::PlayerData before;
        std::vector<bool> flagsAfter;
    };
    const Case cases[] = {
        {"everything owned",
         Profile(120, 2, {true, true, true, true}),
         {true, false, false, false}},
        {"first entry off stays off", Profile(5, 1, {false, true, true}), {false, false, false}},
        {"six entries",
         Profile(9, 3, {true, true, true, true, true, true}),
         {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(SaveFile(), game::EncodePlayerData(c.before));
        int builds = 0;
        SceneManager::SetBuildList(
            {{"Menu", [&builds] {
                  ++builds;
                  BuildProfileScene();
                  SceneObject::Create("Reset").AddComponent<game::ResetData>();
              }}});
        SceneManager::LoadSceneImmediately(0);
        Data& data = *FindObjectOfType<Data>();
        MoneyManager& wallet = *FindObjectOfType<MoneyManager>();
        ASSERT_EQ(wallet.Money(), c.before.Money);
        int changes = 0;
        wallet.OnMoneyChanged.AddListener([&] { ++changes; });

        FindObjectOfType<game::ResetData>()->Reset();

        EXPECT_EQ(ReadSave(dir.path()), Profile(0, 0, c.flagsAfter));
        EXPECT_EQ(wallet.Money(), 0u);
        EXPECT_EQ(changes, 0) << "SetMoney does not notify";
        ASSERT_EQ(data.sceneObject().children().size(), 1u);
        EXPECT_EQ(data.sceneObject().children().front()->sourceTemplate()->name(), "Character 0");
        Step();
        EXPECT_EQ(builds, 2) << "the active scene is loaded again";
        EXPECT_EQ(FindObjectsOfType<Data>().size(), 1u);
        EXPECT_EQ(FindObjectOfType<Data>(), &data);
        Destroy(data.sceneObject());
        Step();
    }
}
