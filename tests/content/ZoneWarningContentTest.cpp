// The zone's warning as the game scene builds it from assets/content/level.json.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "bots/AnnouncerUI.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "content/ZoneWarningContent.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "maze/ZoneWarning.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class ZoneWarningScene : public EngineTest {
protected:
    void TearDown() override { game::TheRoundSetup() = game::RoundSetup{}; }
};

}  // namespace

TEST_F(ZoneWarningScene, ZoneWarningContent_TheGameSceneWiresTheWarningToItsZoneTimerAndBanner) {
    game::TheRoundSetup().difficulty = 1;
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kGameScene);
    auto* warning = FindObjectOfType<game::ZoneWarning>();
    auto* zone = FindObjectOfType<game::RedSquare>();
    auto* timer = FindObjectOfType<game::RedSquareTimer>();
    ASSERT_TRUE(warning && zone && timer);
    EXPECT_EQ(warning->zone.get(), zone);
    EXPECT_EQ(warning->timerText.get(), timer->Text.get());
    EXPECT_EQ(warning->announcer.get(), FindObjectOfType<game::AnnouncerUI>());
    EXPECT_TRUE(warning->announcer) << "built before the bots' banner";
    ASSERT_TRUE(warning->outline);
    EXPECT_TRUE(warning->outline->unlit);
    EXPECT_EQ(warning->lead, 5);
    EXPECT_EQ(warning->text, "The zone is closing!");
}

TEST_F(EngineTest, ZoneWarningContent_RefusesValuesThatCannotDrawAWarning) {
    const nlohmann::json good = {
        {"leadSeconds", 5}, {"dash", 0.7},          {"gap", 0.45},       {"width", 0.14},
        {"flashHz", 2},     {"flashMinAlpha", 0.2}, {"text", "Closing"}, {"textColor", "#FFD23F"}};
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    for (const Case& c : {Case{"leadSeconds", -1}, Case{"dash", 0}, Case{"gap", -0.1},
                          Case{"width", 0}, Case{"flashHz", -2}, Case{"textColor", "yellow"}}) {
        SCOPED_TRACE(c.key);
        nlohmann::json warning = good;
        warning[c.key] = c.value;
        const ContentFile f = ContentFile::FromJson("level", {{"zone", {{"warning", warning}}}});
        game::ZoneWarning w;
        try {
            game::ConfigureZoneWarning(w, f);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("zone/warning/") + c.key),
                      std::string::npos)
                << e.what();
        }
    }
    game::ZoneWarning w;
    game::ConfigureZoneWarning(w, ContentFile::FromJson("level", {{"zone", {{"warning", good}}}}));
    EXPECT_EQ(w.gap, 0.45f);
}
