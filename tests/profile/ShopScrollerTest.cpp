// Browsing, sliding, buying and choosing in the character shop.
#include "profile/ShopFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
// The tint of an item the player does not own.
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1};
// Exactly the price of item 1, with the first character as the only one owned.
const game::PlayerData kStart = Profile(150, 0, {true, false, false, false});

TEST_F(ShopTest, ShopScroller_StepsStopAtBothEnds) {
    Build(kStart);
    // Four items and the marker. The scroller has to stop at item 3 although the strip has a child
    // after it.
    ASSERT_EQ(strip->transform().childCount(), 5);
    struct Press {
        bool left;
        uint32_t expected;
    };
    // The presses build on each other: the index goes 0, 1, 2, 3, 3, 2, and the strip ends at
    // -384.
    const Press presses[] = {
        {false, 0},  // already at the first
        {true, 1},  {true, 2},
        {true, 3},  {true, 3},  // the last item: the marker after it is no item
        {false, 2},
    };
    for (const Press& p : presses) {
        float before = StripX();
        // ScrollLeft moves the strip to the left and so brings up the next, higher item;
        // ScrollRight goes back towards item 0.
        p.left ? scroller->ScrollLeft() : scroller->ScrollRight();
        FinishSlide();
        EXPECT_EQ(scroller->contentCount, p.expected);
        EXPECT_EQ(scroller->choosedItem.get(), &Item(static_cast<int>(p.expected)));
        EXPECT_FLOAT_EQ(StripX(), -192.f * p.expected) << "from " << before;
        EXPECT_FALSE(scroller->Executing);
    }
}

TEST_F(ShopTest, ShopScroller_PressesDuringASlideDoNothing) {
    Build(kStart);
    scroller->ScrollLeft();
    Step(10);
    // Makes sure that the two presses below fall inside the slide and not after it.
    ASSERT_TRUE(scroller->Executing);
    scroller->ScrollLeft();
    scroller->ScrollRight();
    EXPECT_EQ(scroller->contentCount, 1u);
    FinishSlide();
    EXPECT_EQ(scroller->contentCount, 1u);
    EXPECT_FLOAT_EQ(StripX(), -192);
}

// The slide runs on real time, so it also plays while the game is stopped.
TEST_F(ShopTest, ShopScroller_SlideTakesOneRealSecondAlongTheCurve) {
    Build(kStart);
    // Scaled time now stands still, so progress can come from real time alone. Time::time() is
    // still 0 at the end.
    Time::SetTimeScale(0);
    int changes = 0;
    // Added after Build, so changes made while the shop was set up are not counted.
    scroller->choosedItemChanged.AddListener([&changes] { ++changes; });
    scroller->ScrollLeft();
    // Controls and stats change at once; only the strip moves over time.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stats->Health, HealthOf(1));
    EXPECT_FLOAT_EQ(StripX(), 0);
    double real = 0;
    bool lightSwapSeen = false;
    for (int frame = 1; frame <= 60; ++frame) {
        Step(1, 1.0 / 60);
        real += 1.0 / 60;
        // Six frames of 1/60 s add up to about 0.1. The small margin keeps a sum that rounds to
        // just below 0.1 from being taken for an earlier frame.
        if (real < 0.1 - 1e-9) {
            EXPECT_TRUE(LightOn(0) && !LightOn(1)) << "frame " << frame;
        } else if (!lightSwapSeen) {
            // From the first frame at 0.1 s on, the light must have moved from item 0 to item 1
            // and must stay there.
            lightSwapSeen = true;
            EXPECT_NEAR(real, 0.1, 1.0 / 60);
        }
        if (lightSwapSeen) {
            EXPECT_TRUE(!LightOn(0) && LightOn(1)) << "frame " << frame;
        }
        // Frame 60 is left to the checks after the loop, since the slide ends there and Executing
        // is already false.
        if (frame < 60) {
            EXPECT_TRUE(scroller->Executing);
            float t = static_cast<float>(real);
            // The curve gives the part left to go, so 1 minus it is the part covered: 0 at the
            // start and the full -192 at one second.
            EXPECT_NEAR(StripX(), -192 * (1 - scroller->curve.Evaluate(t)), 1e-3) << frame;
        }
    }
    EXPECT_FALSE(scroller->Executing);
    EXPECT_FLOAT_EQ(StripX(), -192);
    EXPECT_EQ(Time::time(), 0.0);
}

TEST_F(ShopTest, ShopScroller_ClosedMidSlideFinishesItAndScrollsAgainWhenReopened) {
    Build(kStart);
    // The passes carry on from each other: the first closes the shop on the way from item 0 to 1,
    // the second on the way from 1 to 2.
    for (int framesIn : {2, 20}) {  // before and after the lights change
        SCOPED_TRACE(framesIn);
        uint32_t from = scroller->contentCount;
        scroller->ScrollLeft();
        Step(framesIn);
        // Switching the shop off must complete the slide at once: position, lights and Executing.
        // If Executing stayed true, the reopened shop would ignore further presses.
        shop->SetActive(false);
        EXPECT_FALSE(scroller->Executing);
        EXPECT_FLOAT_EQ(StripX(), -192.f * (from + 1));
        EXPECT_TRUE(LightOn(static_cast<int>(from + 1)));
        EXPECT_FALSE(LightOn(static_cast<int>(from)));
        Step(100);
        EXPECT_FLOAT_EQ(StripX(), -192.f * (from + 1)) << "nothing moves it afterwards";
        shop->SetActive(true);
        EXPECT_EQ(scroller->contentCount, from + 1) << "the view is kept";
    }
    // From item 2 back to item 1, which shows that the controls still work after two interrupted
    // slides.
    scroller->ScrollRight();
    FinishSlide();
    EXPECT_EQ(scroller->contentCount, 1u);
    EXPECT_FLOAT_EQ(StripX(), -192);
}

TEST_F(ShopTest, ShopScroller_ControlsFollowOwnershipAndShowThePrice) {
    Build(Profile(0, 0, {true, false, true, false}));
    struct View {
        uint32_t index;
        bool submit;
        const char* price;
    };
    // Neighbouring views alternate between owned and not owned, so the two buttons must swap at
    // each move, in both directions.
    for (View v : {View{0, true, ""}, View{1, false, "150"}, View{2, true, ""},
                   View{3, false, "400"}, View{2, true, ""}}) {
        while (scroller->contentCount < v.index) {
            scroller->ScrollLeft();
            // Needed inside the loop: presses during a slide are ignored, so without these frames
            // the index would stop changing and the loop would never end.
            FinishSlide();
        }
        while (scroller->contentCount > v.index) {
            scroller->ScrollRight();
            FinishSlide();
        }
        SCOPED_TRACE(v.index);
        EXPECT_EQ(SubmitShown(), v.submit);
        EXPECT_EQ(BuyShown(), !v.submit);
        // The price is compared only where the buy button is shown; for an owned item the text is
        // hidden with it.
        if (!v.submit) {
            EXPECT_EQ(PriceText(), v.price);
        }
    }
    // Goes from item 2 to item 3, priced 400, and back. Item 2 is owned and its buy button hidden,
    // yet the text must change to 250 and not keep the 400.
    scroller->ScrollLeft();
    FinishSlide();
    scroller->ScrollRight();
    FinishSlide();
    EXPECT_EQ(PriceText(), "250") << "the price of the item in view";
}

// Each case starts on character 0 and tries to buy item 1 for 150. `bought` says whether the press
// should take money and choose the character.
struct BuyCase {
    const char* name;
    uint32_t money;
    std::vector<bool> flags;
    bool bought;
};

class ShopBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, ShopScroller_BuyPaysOnceAndChoosesTheCharacter) {
    const BuyCase& c = GetParam();
    Build(Profile(c.money, 0, c.flags));
    scroller->ScrollLeft();
    FinishSlide();
    // Read before the purchase, which changes the flag.
    const bool ownedBefore = data->IsUnlocked(1);
    // Drops character 0, built when the profile loaded, so what remains was built by the purchase.
    built.clear();
    LogCapture log;

    scroller->Buy();
    scroller->Buy();  // a second press never pays again

    // With 150 coins the purchase leaves 0. With 149, or when the character is already owned, the
    // wallet stays as it was.
    EXPECT_EQ(wallet->Money(), c.bought ? 0u : c.money);
    EXPECT_EQ(moneyChanges, c.bought ? 1 : 0);
    // A refused purchase is a normal event and must leave no line in the log.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(data->IsUnlocked(1), ownedBefore || c.bought);
    // Pressing buy on an owned character does not choose it either; that is left to Submit.
    EXPECT_EQ(data->Character, c.bought ? 1u : 0u);
    EXPECT_FLOAT_EQ(MarkerX(), c.bought ? 192 : 0);
    // Two presses build character 1 once, and a refused purchase builds nothing.
    EXPECT_EQ(built, c.bought ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(SubmitShown(), c.bought || ownedBefore);
    EXPECT_EQ(BuyShown(), !(c.bought || ownedBefore));
    // A purchase is on disk at once, before any pause or quit would save it.
    const auto saved = ReadSave(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Money, c.bought ? 0u : c.money);
    EXPECT_EQ(saved->UnlockedCharacters[1], ownedBefore || c.bought);
    EXPECT_EQ(saved->Character, c.bought ? 1u : 0u);
    // One frame lets the replaced character leave the scene, after which a single child must
    // remain.
    Step();
    EXPECT_EQ(profile->transform().childCount(), 1);
    EXPECT_EQ(profile->transform().GetChild(0).sceneObject().GetComponent<SpriteRenderer>()->sprite,
              c.bought ? "character1" : "character0");
}

// 150 and 149 are the two sides of the price limit. The owned case has 500 coins, so ownership and
// not a lack of money is what stops it.
INSTANTIATE_TEST_SUITE_P(
    Prices, ShopBuyTest,
    ::testing::Values(BuyCase{"ExactlyThePrice", 150, {true, false, false, false}, true},
                      BuyCase{"OneShort", 149, {true, false, false, false}, false},
                      BuyCase{"AlreadyOwned", 500, {true, true, false, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, SkinContent_ChoosingMarksTheCharacterAndTintsTheItems) {
    Build(Profile(0, 0, {true, false, true, false}));
    // At creation owned items keep the colour they were given; the others are darkened.
    EXPECT_EQ(Tint(0), (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(Tint(1), kDark);
    EXPECT_EQ(Tint(2), (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(Tint(3), kDark);

    // Item 1 is not owned, but the player can still scroll past it to item 2.
    for (int i = 0; i < 2; ++i) {
        scroller->ScrollLeft();
        FinishSlide();
    }
    scroller->Submit();
    EXPECT_EQ(data->Character, 2u);
    EXPECT_FLOAT_EQ(MarkerX(), 384);
    // Choosing tints owned items white, the ones not chosen included, so item 0 turns white
    // together with item 2.
    EXPECT_EQ(Tint(0), kWhite);
    EXPECT_EQ(Tint(1), kDark);
    EXPECT_EQ(Tint(2), kWhite);
    EXPECT_EQ(Tint(3), kDark);
}

// A save may hold more or fewer flags than there are characters: the shop reads only the
// flags there are, and treats a character without one as not owned.
struct FlagsCase {
    // `flags` is what the save holds; `owned` is what the shop must make of it for its four items.
    const char* name;
    std::vector<bool> flags;
    std::vector<bool> owned;  // of the four items
};

class ShopFlagsTest : public ShopTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ShopFlagsTest, ShopScroller_StoredFlagsLongerOrShorterThanTheItems) {
    const FlagsCase& c = GetParam();
    Build(Profile(1000, 0, c.flags));
    for (int i = 0; i < 4; ++i) {
        // The tints were set when the shop was built, while the buttons follow the item in view,
        // so the loop scrolls along to check both.
        EXPECT_EQ(Tint(i) == kDark, !c.owned[i]) << "item " << i;
        EXPECT_EQ(SubmitShown(), c.owned[i]) << "item " << i;
        if (i < 3) {
            scroller->ScrollLeft();
            FinishSlide();
        }
    }
    // Looking through the items must not move the marker; character 0 is still the equipped one.
    EXPECT_EQ(MarkerX(), 0);
    // Item 3 costs 400, so 1000 coins become 600. With three stored flags this also buys a
    // character whose flag does not exist yet.
    if (!c.owned[3]) {
        scroller->Buy();
        EXPECT_TRUE(data->IsUnlocked(3));
        EXPECT_EQ(wallet->Money(), 600u);
        EXPECT_EQ(data->Character, 3u);
    }
    // Three flags grow to four to hold the purchase. Six stay six, so flags beyond the shop's
    // items are not lost.
    EXPECT_EQ(data->UnlockedCharacters.size(), std::max<size_t>(c.flags.size(), 4));
    EXPECT_EQ(Tint(3), kWhite);
    EXPECT_EQ(strip->FindChild("Equipped")->GetComponent<Image>()->color, kMarkerColor)
        << "the strip's last child is no item and is never tinted";
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ShopFlagsTest,
    ::testing::Values(
        FlagsCase{"Six", {true, false, true, false, true, true}, {true, false, true, false}},
        FlagsCase{"Three", {true, true, false}, {true, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, StatsManagerUI_ShowsTheStatsOfTheItemInView) {
    Build(kStart);
    // Reads the slider itself, to check that the number kept by the panel also reaches the bar.
    auto bar = [](game::StatShower* s) { return s->slider->value(); };
    EXPECT_EQ(stats->Health, HealthOf(0));
    for (int i = 1; i < 4; ++i) {
        scroller->ScrollLeft();
        // Checked before the slide has run: the panel changes with the press and does not wait for
        // the strip.
        EXPECT_EQ(stats->Health, HealthOf(i));
        EXPECT_FLOAT_EQ(stats->Speed, SpeedOf(i));
        EXPECT_FLOAT_EQ(bar(stats->HealthStat.get()), static_cast<float>(HealthOf(i)));
        EXPECT_FLOAT_EQ(bar(stats->SpeedStat.get()), SpeedOf(i));
        EXPECT_FLOAT_EQ(stats->SpellCooldown, CooldownOf(i));
        EXPECT_FLOAT_EQ(bar(stats->CooldownStat.get()), CooldownOf(i));
        // Ends the slide so that the next press is accepted.
        FinishSlide();
    }
}

}  // namespace
