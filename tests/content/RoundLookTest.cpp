// The look of a round from the shipped templates: a real character's cone over a real bot.
// Bots outside the view draw nothing, their labels included; one the camera spectates shows.
#include <memory>

#include "EngineFixture.h"
#include "bots/Enemy.h"
#include "bots/FieldOfView.h"
#include "bots/WatchedBotReveal.h"
#include "content/Bots.h"
#include "content/Characters.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CameraFollow.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

constexpr int kW = 270, kH = 480;
constexpr float kPixelsPerUnit = 48;

class RoundLookTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& cam = Camera::CreateMain(5).sceneObject();
        follow = &cam.AddComponent<game::CameraFollow>();
        spectator = &cam.AddComponent<game::WatchedBotReveal>();
        spectator->follow = follow;
        renderer = &engine.GetOrAddSubsystem<SdlRenderer>();
        ASSERT_TRUE(renderer->OpenHeadless(kW, kH));
        auto& floor = SceneObject::Create("Floor").AddComponent<SpriteRenderer>();
        floor.sprite = "square";
        floor.size = {20, 20};
        floor.sortingLayer = "Floor";
        floor.color = {0.5f, 0.5f, 0.55f, 1};
        SceneObject::Create("Darkness").AddComponent<AmbientLight2D>().color = {0.08f, 0.08f, 0.1f,
                                                                                1};
    }

    /// The first character as the spawn leaves it: scaled, cone and light switched on.
    SceneObject& Player(Vec2 at) {
        SceneObject& c = Instantiate(game::CharacterTemplates()[0], Vec3{at});
        c.GetComponent<game::FieldOfView>()->SetEnabled(true);
        c.FindChild("Point Light")->SetActive(true);
        return c;
    }
    SceneObject& Bot(Vec2 at, const std::string& name) {
        SceneObject& bot =
            Instantiate(game::MakeBotTemplate(ContentFile::Load("bots"),
                                              game::EnemyAI::Behaviors::Ignore, "dash", 0),
                        Vec3{at});
        bot.GetComponent<game::Enemy>()->SetNickName(name);
        return bot;
    }
    static void Wall(Vec2 centre, Vec2 size) {
        auto& w = SceneObject::Create("Wall");
        w.layer = 8;
        w.transform().SetLocalPosition(Vec3{centre});
        w.AddComponent<BoxCollider2D>().SetSize(size);
    }
    /// Pixels of the box around a bot (its label above it included) that differ between two
    /// pictures.
    static int Differing(const Pixels& a, const Pixels& b, Vec2 centre) {
        int n = 0;
        for (int y = -55; y < 40; ++y)
            for (int x = -60; x < 60; ++x) {
                int px = kW / 2 + static_cast<int>(centre.x * kPixelsPerUnit) + x;
                int py = kH / 2 - static_cast<int>(centre.y * kPixelsPerUnit) + y;
                const Rgba8 p = a.at(px, py), q = b.at(px, py);
                n += p.r == q.r && p.g == q.g && p.b == q.b ? 0 : 1;
            }
        return n;
    }
    /// Runs the frame's updates without moving anything, so the cone and the spectator are up
    /// to date, then draws.
    Pixels Draw() {
        engine.Step(0);
        return renderer->RenderNow();
    }

    game::CameraFollow* follow = nullptr;
    game::WatchedBotReveal* spectator = nullptr;
    SdlRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(RoundLookTest, BotsOutsideTheView_DrawNoPixelUnlessSpectated) {
    Player({0, 0});
    Wall({1, 0}, {0.2f, 8});  // the bot on the right stands behind it
    SceneObject& hidden = Bot({2, 0}, "Hidden");
    SceneObject& seen = Bot({-2, 0}, "Seen");
    Step();

    const Pixels both = Draw();
    hidden.SetActive(false);
    const Pixels withoutHidden = Draw();
    EXPECT_EQ(Differing(both, withoutHidden, {2, 0}), 0) << "not a pixel of bot or name";
    seen.SetActive(false);
    const Pixels neither = Draw();
    EXPECT_GT(Differing(withoutHidden, neither, {-2, 0}), 100) << "the bot in sight shows";

    // A bot just behind a wall below the player: its name would reach over the wall into the
    // view, but waits for the bot.
    Wall({0, -1}, {6, 0.2f});
    SceneObject& peeking = Bot({-1.7f, -1.3f}, "Peeking");
    const Pixels peek = Draw();
    peeking.SetActive(false);
    EXPECT_EQ(Differing(peek, Draw(), {-1.7f, -1.3f}), 0);

    // Spectated, the hidden bot shows wherever the cone is; afterwards it hides again.
    hidden.SetActive(true);
    follow->Enemy = hidden;
    follow->EnemyView = true;
    const Pixels spectated = Draw();
    hidden.SetActive(false);
    EXPECT_GT(Differing(spectated, Draw(), {2, 0}), 100);
    hidden.SetActive(true);
    follow->EnemyView = false;
    const Pixels back = Draw();
    hidden.SetActive(false);
    EXPECT_EQ(Differing(back, Draw(), {2, 0}), 0);
}
