// The banner: deaths and escapes queue up, each message fades in and out over `timer`
// seconds, the next one follows when it is done; an empty queue leaves it invisible.
#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "bots/AnnouncerUI.h"
#include "bots/EnemySpawner.h"
#include "platform/Template.h"
#include "platform/ui/Text.h"
#include "round/Exit.h"

using namespace platform;
using game::AnnouncerUI;

namespace {

class Banner : public testing_support::EngineTest {
protected:
    Banner() {
        spawner = &SceneObject::Create("spawner").AddComponent<game::EnemySpawner>();
        exit = &SceneObject::Create("exit").AddComponent<game::Exit>();
        text = &SceneObject::Create("banner").AddComponent<Text>();
        text->text = "before";
        text->color = Color::White();
        Template tpl("announcer", [this](SceneObject& root) {
            auto& a = root.AddComponent<AnnouncerUI>();
            a.EnemySpawner = spawner;
            a.Exit = exit;
            a.Text = text;
            a.deathColor = {1, 0, 0, 1};
            a.escapeColor = {0, 1, 0, 1};
        });
        banner = Instantiate(tpl).GetComponent<AnnouncerUI>();
    }
    void Die(const std::string& name) {
        spawner->lastDied = name;
        banner->EnemyDeathAnnounce();
    }

    game::EnemySpawner* spawner;
    game::Exit* exit;
    Text* text;
    AnnouncerUI* banner;
};

TEST_F(Banner, AnnouncerUI_StartsHiddenAndQueuesNamesAsTheyWereThen) {
    EXPECT_EQ(text->color, Color::Clear());
    Die("Alpha");
    Die("Bravo");  // read at the call: the first message keeps its own name
    exit->nickName = "Charlie";
    banner->EnemyEscapedAnnounce();
    ASSERT_EQ(banner->Queue.size(), 3u);
    EXPECT_EQ(banner->Queue[0], "Alpha has died!");
    EXPECT_EQ(banner->Queue[1], "Bravo has died!");
    EXPECT_EQ(banner->Queue[2], "Charlie has escaped!");
    EXPECT_EQ(banner->CQueue[0], (Color{1, 0, 0, 0}));
    EXPECT_EQ(banner->CQueue[2], (Color{0, 1, 0, 0}));
    EXPECT_EQ(text->text, "before") << "nothing shows until a frame runs";
}

TEST_F(Banner, AnnouncerUI_EachMessageFadesInAndOutThenTheNextFollows) {
    banner->timer = 2;
    Die("Alpha");
    Die("Bravo");
    const double dt = 0.1;
    std::vector<float> alpha;
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        Step(1, dt);
        alpha.push_back(text->color.a);
        texts.push_back(text->text);
    }
    EXPECT_EQ(texts[0], "Alpha has died!");
    EXPECT_EQ(alpha[0], 0.f) << "starts invisible";
    EXPECT_EQ(text->color.r, 1.f);
    // Frame k of a message (k from 1) shows alpha 1 - |2 (2 - 0.1 (k - 1)) / 2 - 1|.
    EXPECT_NEAR(alpha[1], 0.f, 1e-5f);
    EXPECT_NEAR(alpha[6], 0.5f, 1e-4f);
    EXPECT_NEAR(alpha[11], 1.f, 1e-4f) << "fully opaque halfway";
    EXPECT_NEAR(alpha[16], 0.5f, 1e-4f);
    EXPECT_LT(alpha[20], 0.11f);
    // Bravo takes over once Alpha's two seconds have run, invisible again at first.
    int bravo = -1;
    for (int i = 0; i < 60 && bravo < 0; ++i)
        if (texts[i] == "Bravo has died!") bravo = i;
    ASSERT_GE(bravo, 20);
    EXPECT_LE(bravo, 22);
    EXPECT_EQ(alpha[bravo], 0.f);
    EXPECT_NEAR(alpha[bravo + 11], 1.f, 1e-4f);
    // The queue is empty afterwards: invisible, the last text kept.
    EXPECT_EQ(alpha.back(), 0.f);
    EXPECT_EQ(texts.back(), "Bravo has died!");
    EXPECT_TRUE(banner->Queue.empty());
    EXPECT_TRUE(banner->CQueue.empty());
}

}  // namespace
