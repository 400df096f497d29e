// The shop and the advert control as the main menu builds them from content.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/ShopPanel.h"
#include "platform/Content.h"
#include "platform/ads/FakeAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerModelShower.h"
#include "profile/ProfileFixture.h"
#include "profile/ShopScroller.h"

using namespace platform;
using namespace testing_support;

namespace {

// Waits are counted in frames of this length, so 30 steps make one second.
constexpr double kFrame = 1.0 / 30;

// Builds the menu from a save each test chooses, then works it by pointer. The wallet and data
// pointers belong to objects of the loaded scene and are looked up again by each OpenMenu.
class ShopPanelTest : public ProfileTest {
protected:
    // The save must be written and the advert service installed before the scene loads, so that
    // the menu starts with both. Install takes ownership of the fake; `ads` only borrows it to
    // count what was shown.
    void OpenMenu(game::PlayerData save) {
        WriteBytes(SaveFile(), game::EncodePlayerData(save));
        ads = &static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
        game::RegisterScenes();
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);
        Step(1, kFrame);
        wallet = FindObjectOfType<game::MoneyManager>();
        data = FindObjectOfType<game::Data>();
    }
    /// A finger's press and release on the control named `name`; false when it is not there.
    bool Press(const std::string& name) {
        // Press and release are both queued before the single frame is stepped, so one frame has
        // to handle the whole tap. The object's centre is converted from canvas to screen units
        // first, as pointer input expects the latter.
        SceneObject* o = Find(name);
        if (!o || !o->GetComponent<Button>()) return false;
        Vec2 at = Canvas::CanvasToScreen(RectTransform::CanvasRect(*o).center());
        Input::PressPointer(at);
        Input::ReleasePointer();
        Step(1, kFrame);
        return true;
    }
    bool Shown(const std::string& name) const { return Find(name) != nullptr; }
    std::string LabelOf(const std::string& name) const {
        return Find(name)->GetComponentInChildren<Text>()->text;
    }
    // Searched for anew on each call, since opening the shop removes the view and closing it makes
    // another; a pointer kept from before the shop must not be used afterwards.
    SceneObject* ModelView() const {
        auto* shower = FindObjectOfType<game::PlayerModelShower>();
        return shower ? &shower->sceneObject() : nullptr;
    }

    FakeAdService* ads = nullptr;
    game::MoneyManager* wallet = nullptr;
    game::Data* data = nullptr;
};

// Follows one purchase from start to end: 500 coins and only character 0 owned, one step right to
// character 1, bought for 150, then back to a menu that shows it.
TEST_F(ShopPanelTest, OpensAndClosesFromTheMenuWithAFreshModelView) {
    OpenMenu(Profile(500, 0, {true, false, false, false}));
    EXPECT_TRUE(Shown("ShopButton"));
    EXPECT_TRUE(Shown("AdvertButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    SceneObject* firstView = ModelView();
    ASSERT_TRUE(firstView);
    ASSERT_TRUE(firstView->GetComponent<game::PlayerModelShower>()->PlayerModel);

    ASSERT_TRUE(Press("ShopButton"));
    EXPECT_FALSE(Shown("ShopButton"));
    for (const char* name : {"LeftArrow", "RightArrow", "ChooseButton", "CloseButton"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_FALSE(Shown("BuyButton")) << "character 0 is owned";
    EXPECT_EQ(LabelOf("ChooseButton"), "Chosen");
    // The view need not vanish in the same frame as the press; it gets one more before the check.
    Step(1, kFrame);
    EXPECT_FALSE(ModelView()) << "the model view goes while the shop is open";

    ASSERT_TRUE(Press("RightArrow"));
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_EQ(LabelOf("BuyButton"), "150");
    EXPECT_EQ(Find("CharacterName")->GetComponent<Text>()->text, "Sprinter");
    // Forty frames, about 1.3 s, pass between the arrow and the purchase, while the price and name
    // above are already right one frame after the arrow.
    Step(40, kFrame);
    ASSERT_TRUE(Press("BuyButton"));
    // 500 - 150 leaves 350, and buying also selects the character without a press on the choose
    // button.
    EXPECT_EQ(wallet->Money(), 350u);
    EXPECT_EQ(data->Character, 1u);
    EXPECT_EQ(LabelOf("ChooseButton"), "Chosen");

    ASSERT_TRUE(Press("CloseButton"));
    EXPECT_TRUE(Shown("ShopButton"));
    EXPECT_FALSE(Shown("LeftArrow"));
    SceneObject* view = ModelView();
    ASSERT_TRUE(view);
    // The shown model is an instance, so it is matched through the template it was made from.
    SceneObject* model = view->GetComponent<game::PlayerModelShower>()->PlayerModel.get();
    ASSERT_TRUE(model);
    auto* container = FindObjectOfType<game::CharactersContainer>();
    EXPECT_EQ(model->sourceTemplate()->name(), container->Characters[1].name())
        << "the new view shows the character just bought";
}

// The reward is 15, taking 5 coins to 20. With the frame inside Press, the first check falls after
// 296 frames, about 9.87 s, and the second after 306, or 10.2 s, so the payment must land between
// them.
TEST_F(ShopPanelTest, TheAdvertControlPaysItsRewardTenSecondsLater) {
    OpenMenu(Profile(5, 0, {true, false, false, false}));
    ASSERT_TRUE(Press("AdvertButton"));
    EXPECT_EQ(ads->shown.size(), 1u);
    Step(295, kFrame);  // 9.8 s
    EXPECT_EQ(wallet->Money(), 5u);
    Step(10, kFrame);
    EXPECT_EQ(wallet->Money(), 20u);
}

TEST_F(ShopPanelTest, PricesMustMatchTheCharacters) {
    auto file = ContentFile::FromJson("shop", nlohmann::json{{"prices", {0, 150, 250}}});
    // The failure line is reached only if nothing was thrown; an exception of another type escapes
    // the catch and fails the test as well.
    try {
        game::ShopPrices(file, 4);
        ADD_FAILURE() << "three prices for four characters were taken";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("shop: key 'prices' has 3 prices for 4"),
                  std::string::npos)
            << e.what();
    }
    // With matching counts the prices come back unchanged and in file order, so a price's index is
    // its character's.
    EXPECT_EQ(game::ShopPrices(ContentFile::FromJson("shop", {{"prices", {0, 1, 2, 3}}}), 4),
              (std::vector<uint32_t>{0, 1, 2, 3}));
}

}  // namespace
