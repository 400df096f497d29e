// A bot reaching the exit: announced once, fading for `time` seconds while it still moves and
// touches things but cannot die, then inert for good; built from the real bot template.
#include "EngineFixture.h"
#include "bots/Enemy.h"
#include "bots/EnemyAI.h"
#include "bots/EnemyDeath.h"
#include "bots/EnemySpawner.h"
#include "bots/EnemyView.h"
#include "bots/PlayerEscape.h"
#include "content/Bots.h"
#include "maze/MazeGenerator.h"
#include "platform/Content.h"
#include "platform/Objects.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"
#include "round/Exit.h"

using namespace platform;

namespace {

// Takes one bot through its two ways out of a round, escape and death, and checks that an escape
// shuts out a later death. The constructor sets up a maze, an exit trigger and a spawner, and
// counts the exit's and the spawner's events in announced and deaths. The tests then move the bot
// into the trigger or damage it, and step the engine so that physics, the fade and destruction can
// take effect. The raw pointers bot and escape hold only while the bot exists, so questions about
// its survival go through botRef.
class Escaping : public testing_support::EngineTest {
protected:
    Escaping() {
        auto& maze = SceneObject::Create("maze").AddComponent<game::MazeGenerator>();
        maze.mazeRows = maze.mazeColumns = 4;
        maze.cellSize = 2;
        auto& exitObj = SceneObject::Create("Exit");
        auto& area = exitObj.AddComponent<BoxCollider2D>();
        // The area reaches from -1 to 1 on both axes, so a bot placed at (5, 5) starts well
        // outside it.
        area.SetSize({2, 2});
        area.SetTrigger(true);
        exit = &exitObj.AddComponent<game::Exit>();
        exit->m_OnEnemyEscaped.AddListener([this] { ++announced; });
        spawner = &SceneObject::Create("spawner").AddComponent<game::EnemySpawner>();
        spawner->newDeath.AddListener([this] { ++deaths; });
        const ContentFile bots = ContentFile::Load("bots");
        SceneObject& b = Instantiate(
            game::MakeBotTemplate(bots, game::EnemyAI::Behaviors::Agressive, "dash", 0), {5, 5});
        bot = &b;
        botRef = b;
        b.GetComponent<game::Enemy>()->SetNickName("Rex");
        // The link is set by hand on the instance; the spawner's newDeath and lastDied are what
        // the death test reads.
        b.GetComponent<game::EnemyDeath>()->EnemySpawner = spawner;
        escape = b.GetComponent<game::PlayerEscape>();
    }
    float Alpha() const { return bot->GetComponent<SpriteRenderer>()->color.a; }
    float LabelAlpha() const { return bot->GetComponent<game::Enemy>()->NickNameLabel->color.a; }

    game::Exit* exit;
    game::EnemySpawner* spawner;
    SceneObject* bot;
    Ref<SceneObject> botRef;  // reads null once the bot is gone
    game::PlayerEscape* escape;
    int announced = 0, deaths = 0;
};

TEST_F(Escaping, PlayerEscape_FadesForItsTimeIgnoringDeathThenGoesInert) {
    EXPECT_EQ(escape->time, 5.f) << "the template's fade";
    bot->transform().SetPosition(Vec2{0, 0});  // into the exit
    Step(3, 1.0 / 30);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(exit->nickName, "Rex");
    ASSERT_TRUE(escape->IsEscaped);

    Step(35, 1.0 / 30);  // about 1.2 s in, then a second escape call: no second fade
    escape->OnEscape();
    Step(40, 1.0 / 30);  // about 2.5 s in
    // At about 2.5 of 5 seconds a linear fade leaves 1 - 2.5 / 5 = 0.5. Had the second OnEscape()
    // restarted it, only some 1.3 seconds would count and alpha would be near 0.73, outside the
    // tolerance.
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(LabelAlpha(), Alpha(), 1e-6f);
    EXPECT_TRUE(bot->GetComponent<game::EnemyAI>()->enabled()) << "it keeps steering while fading";
    // The collider keeps its size during the fade, which is what lets the bot go on touching
    // things; it drops to 0 at the end.
    EXPECT_EQ(bot->GetComponent<CircleCollider2D>()->radius(), 0.25f);

    bot->GetComponent<game::PlayerHealth>()->Damage(1000);  // a lethal hit while fading
    Step();
    ASSERT_TRUE(botRef.alive()) << "an escaped bot cannot die";
    EXPECT_FALSE(bot->GetComponent<game::EnemyDeath>()->IsDead());
    EXPECT_EQ(deaths, 0);

    // Out and back into the exit while fading: no second announcement.
    bot->transform().SetPosition(Vec2{5, 5});
    Step(3, 1.0 / 30);
    bot->transform().SetPosition(Vec2{0, 0});
    Step(3, 1.0 / 30);
    EXPECT_EQ(announced, 1);

    // The brain being switched off marks the end of the fade. Some 2.8 seconds have passed by now,
    // so 120 steps, or 4 seconds, leave ample room.
    ASSERT_TRUE(engine.StepUntil([&] { return !bot->GetComponent<game::EnemyAI>()->enabled(); },
                                 120, 1.0 / 30));
    // A fade restarted by the second call at about 1.3 seconds would end near 6.3 and miss this
    // window.
    EXPECT_NEAR(Time::time(), 5.1, 0.15) << "one fade of five seconds from the first escape";
    EXPECT_EQ(bot->GetComponent<CircleCollider2D>()->radius(), 0.f);
    EXPECT_FALSE(bot->GetComponent<game::EnemyView>()->enabled());
    EXPECT_FALSE(bot->GetComponent<Rigidbody2D>()->simulated());
    EXPECT_LT(Alpha(), 0.02f);
    Step(30, 1.0 / 30);
    EXPECT_TRUE(botRef.alive()) << "it stays in the scene, faded and inert";
}

TEST_F(Escaping, EnemyDeath_TheTemplateWiresLethalDamageToOneReportedDeath) {
    auto* health = bot->GetComponent<game::PlayerHealth>();
    // The reference is taken before the damage, because the component that holds it goes away with
    // the bot.
    Ref<SceneObject> effect = bot->GetComponent<game::EnemyDeath>()->ParticleSystem;
    health->Damage(1000);
    // Destruction waits for the next step, so the second hit still reaches a bot that is already
    // dead and must not report it again.
    health->Damage(1000);  // two traps in one step
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(spawner->lastDied, "Rex");
    Step();
    EXPECT_FALSE(botRef);
    ASSERT_TRUE(effect);
    // Without a parent the effect is not destroyed along with the bot.
    EXPECT_EQ(effect->parent(), nullptr) << "the death effect plays out in the scene";
}

}  // namespace
