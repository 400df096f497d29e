/*
 * Builds a working character shop in code, so that tests can press its controls and read the
 * result from the scene. Build writes a save, creates the characters, lets the profile load, and
 * then instantiates the shop, in that order because each step uses the one before. The shop
 * template wires scroller, skin content and stats panel to each other by pointer. The small
 * readers at the end turn scene state into plain values. Character stats come from three formulas
 * that the tests use for their expected values too.
 */
#pragma once
// A small shop: the profile object over characters with stats, the item strip with four
// items and the equipped marker as its last child, the scroller with its two controls, and a
// stats panel of three bars.
#include <vector>

#include "platform/Platform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerHealth.h"
#include "profile/Content.h"
#include "profile/ProfileFixture.h"
#include "profile/ShopScroller.h"
#include "profile/SkinContent.h"
#include "profile/StatsManagerUI.h"

namespace testing_support {

// Neither white nor the dark tint of a locked item, so a marker tinted by mistake is noticed.
inline constexpr platform::Color kMarkerColor{1, 0.8f, 0.2f, 1};
// The three formulas give each character its own values: character 1 has health 40, force 2.5 and
// cooldown 7, character 3 has 60, 4.5 and 5. A panel that shows the wrong item can't match by
// chance.
inline int HealthOf(int i) {
    return 30 + 10 * i;
}
inline float SpeedOf(int i) {
    return 1.5f + i;
}
inline float CooldownOf(int i) {
    return 8.0f - i;
}

/// Character i: sprite "character<i>", health 30 + 10 i, force 1.5 + i, cooldown 8 - i.
inline std::vector<platform::Template> StatCharacters(std::vector<int>* built = nullptr) {
    // `built` is kept as a pointer inside the templates, so the vector must outlive them. With
    // null, nothing is recorded.
    std::vector<platform::Template> out;
    for (int i = 0; i < 4; ++i)
        out.emplace_back("Character " + std::to_string(i), [i, built](platform::SceneObject& root) {
            root.AddComponent<platform::SpriteRenderer>().sprite = "character" + std::to_string(i);
            root.AddComponent<game::PlayerHealth>().MaxHealth = HealthOf(i);
            root.AddComponent<game::PlayerControls>().ForceApplied = SpeedOf(i);
            root.AddComponent<game::PlayerAbility>().abilityCooldown = CooldownOf(i);
            platform::SceneObject::Create("Point Light", &root);
            // Runs on each instantiation and not when the template is made, so the list shows
            // which characters were really built, and in what order.
            if (built) built->push_back(i);
        });
    return out;
}

// Nothing exists until a test calls Build, and the pointers below are null before that. The scene
// owns the objects they point to.
class ShopTest : public ProfileTest {
protected:
    /// Writes the save, builds the profile object, then the shop (open).
    void Build(game::PlayerData save, std::vector<uint32_t> costs = {0, 150, 250, 400}) {
        // Written before the profile object exists, since that object reads the save as it is
        // created.
        WriteBytes(SaveFile(), game::EncodePlayerData(save));
        platform::SceneObject::Create("Characters")
            .AddComponent<game::CharactersContainer>()
            .Characters = StatCharacters(&built);
        profile = &platform::Instantiate(ProfileObject());
        data = profile->GetComponent<game::Data>();
        wallet = profile->GetComponent<game::MoneyManager>();
        // Added after the profile has loaded, so the count starts at 0 and leaves out the money
        // read from the save.
        wallet->OnMoneyChanged.AddListener([this] { ++moneyChanges; });
        shop = &platform::Instantiate(ShopTemplate(std::move(costs)));
        scroller = shop->GetComponent<game::ShopScroller>();
        strip = shop->FindChild("Strip");
        skin = strip->GetComponent<game::SkinContent>();
        stats = shop->FindChild("Stats")->GetComponent<game::StatsManagerUI>();
    }

    platform::Template ShopTemplate(std::vector<uint32_t> costs) {
        // `costs` is captured by copy, because the body runs later, when the template is
        // instantiated.
        return platform::Template("Shop", [costs](platform::SceneObject& root) {
            using platform::SceneObject;
            auto& scroller = root.AddComponent<game::ShopScroller>();
            SceneObject& stripObject = SceneObject::Create("Strip", &root);
            auto& content = stripObject.AddComponent<game::Content>();
            auto& skin = stripObject.AddComponent<game::SkinContent>();
            // Made without a recorder: the characters inside the shop items must not show up in
            // `built`.
            auto templates = StatCharacters();
            for (int i = 0; i < 4; ++i) {
                SceneObject& item = SceneObject::Create("Item " + std::to_string(i), &stripObject);
                // Items stand 192 apart, so item 2 is at 384 and the strip must move to -384 to
                // bring it into view.
                item.transform().SetLocalPosition({192.f * i, 0, 0});
                item.AddComponent<platform::Image>().color = {0.5f, 0.6f, 0.7f, 1};
                SceneObject::Create("Point Light", &item).SetActive(i == 0);
                // The item keeps its character switched off, for its stats only.
                platform::Instantiate(templates[i], {}, 0, &item).SetActive(false);
            }
            // Created after the four items, which makes it child 4. It starts at x 0, the place of
            // item 0.
            SceneObject& marker = SceneObject::Create("Equipped", &stripObject);
            marker.AddComponent<platform::Image>().color = kMarkerColor;

            SceneObject& statsObject = SceneObject::Create("Stats", &root);
            auto& stats = statsObject.AddComponent<game::StatsManagerUI>();
            // The loop walks over the addresses of the panel's three fields, so that each gets a
            // bar of its own.
            for (auto* bar : {&stats.HealthStat, &stats.SpeedStat, &stats.CooldownStat}) {
                SceneObject& o = SceneObject::Create("Bar", &statsObject);
                auto& slider = o.AddComponent<platform::Slider>();
                // Well above the largest stat here, a health of 60, so no value is cut off at the
                // end of the bar.
                slider.maxValue = 1000;
                auto& shower = o.AddComponent<game::StatShower>();
                shower.slider = &slider;
                *bar = &shower;
            }

            SceneObject& submit = SceneObject::Create("SubmitButton", &root);
            SceneObject& buy = SceneObject::Create("BuyButton", &root);
            SceneObject::Create("Price", &buy).AddComponent<platform::Text>();

            scroller.Content = &content;
            scroller.choosedItem = &stripObject.transform().GetChild(0).sceneObject();
            // The curve gives the part of the slide still to go: 1 at the start, 0 after one
            // second.
            scroller.curve.keys = {{0, 1}, {1, 0}};
            scroller.SubmitButton = &submit;
            scroller.BuyButton = &buy;
            scroller.Costs = costs;
            skin.Equiped = &marker;
            skin.StatsManagerUI = &stats;
            skin.ShopScroller = &scroller;
            // A pointer is captured because capturing `skin` by value would copy the component,
            // and SetPlayer would then act on the copy.
            game::SkinContent* skinPtr = &skin;
            content.SetEvent.AddListener(skin, [skinPtr] { skinPtr->SetPlayer(); });
        });
    }

    // Valid items are 0 to 3. Index 4 gives the marker, which has an image but no light, so
    // LightOn must not be asked about it.
    platform::SceneObject& Item(int i) const {
        return strip->transform().GetChild(i).sceneObject();
    }
    platform::Color Tint(int i) const { return Item(i).GetComponent<platform::Image>()->color; }
    bool LightOn(int i) const { return Item(i).FindChild("Point Light")->activeSelf(); }
    // The strip moves and the items keep their places within it: item i is in view at -192 * i.
    float StripX() const { return strip->transform().localPosition().x; }
    // Measured within the strip, so scrolling does not change it. It is 192 times the index of the
    // equipped item.
    float MarkerX() const { return strip->FindChild("Equipped")->transform().localPosition().x; }
    bool SubmitShown() const { return shop->FindChild("SubmitButton")->activeSelf(); }
    bool BuyShown() const { return shop->FindChild("BuyButton")->activeSelf(); }
    std::string PriceText() const {
        return shop->FindChild("BuyButton")
            ->FindChild("Price")
            ->GetComponent<platform::Text>()
            ->text;
    }
    /// Lets a slide run out: a little over a second of frames.
    void FinishSlide() { Step(70); }

    // Holds characters built by the profile, including the one built while loading. A test that
    // counts later builds clears it first.
    std::vector<int> built;
    int moneyChanges = 0;
    platform::SceneObject* profile = nullptr;
    game::Data* data = nullptr;
    game::MoneyManager* wallet = nullptr;
    platform::SceneObject* shop = nullptr;
    platform::SceneObject* strip = nullptr;
    game::ShopScroller* scroller = nullptr;
    game::SkinContent* skin = nullptr;
    game::StatsManagerUI* stats = nullptr;
};

}  // namespace testing_support
