// The player in the game scene: spawned when the level is ready, steered by the on-screen stick
// through a generated maze.
#include "content/PlayerHud.h"

#include <cmath>
#include <optional>
#include <string>

#include "TapControl.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "maze/MazeActivator.h"
#include "maze/MazeGenerator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraFollow.h"
#include "player/CooldownTimer.h"
#include "player/PlayerAbility.h"
#include "player/PlayerHolder.h"
#include "player/PlayerStatus.h"
#include "profile/ProfileFixture.h"

namespace {

using namespace platform;
using namespace testing_support;
using game::CellScript;

constexpr double kFrame = 1.0 / 30.0;

class PlayerHudTest : public ProfileTest {
protected:
    void TearDown() override { game::TheRoundSetup() = game::RoundSetup{}; }

    /// The menu (which makes the profile), then a round at difficulty 1 up to the spawn.
    void StartRound() {
        game::TheRoundSetup().difficulty = 1;
        game::RegisterScenes();
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);
        SceneManager::LoadSceneImmediately(game::kGameScene);
        holder = FindObjectOfType<game::PlayerHolder>();
        ASSERT_TRUE(holder);
        ASSERT_TRUE(engine.StepUntil([&] { return holder->player() != nullptr; }, 900));
        maze = FindObjectOfType<game::MazeGenerator>();
        player = holder->player();
        // Traps, the zone and the bots are not what these tests are about.
        player->GetComponent<game::PlayerStatus>()->InvulTimerSet(1000);
        for (SceneObject* bot : FindObjectsWithTag("Enemy")) Destroy(*bot);
        Step(1, kFrame);
    }
    Vec2 CellCentre(int x, int y) const {
        const float s = maze->cellSize;
        return {s * (x - 0.5f - maze->mazeColumns / 2), s * (y - 0.5f - maze->mazeRows / 2)};
    }
    CellScript& Cell(int x, int y) const { return *maze->CellAt(x, y)->cScript; }
    void PlaceAt(Vec2 p) {
        player->transform().SetPosition(p);
        player->GetComponent<Rigidbody2D>()->SetVelocity({});
        Step(1, kFrame);
    }
    /// A finger holding the on-screen stick at `d`.
    void HoldStick(Vec2 d) {
        const Rect r = RectTransform::CanvasRect(holder->Joystick->sceneObject());
        Input::PressPointer(Canvas::CanvasToScreen(r.center()));
        Input::MovePointer(Canvas::CanvasToScreen(r.center() + d * (r.height / 2)));
    }
    Vec2 At() const { return player->transform().position().xy(); }

    game::PlayerHolder* holder = nullptr;
    game::MazeGenerator* maze = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(PlayerHudTest, PlayerSpawnsOnceTheLevelIsReadyWithItsControlsShown) {
    game::TheRoundSetup().difficulty = 1;
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadSceneImmediately(game::kGameScene);
    auto* activator = FindObjectOfType<game::MazeActivator>();
    holder = FindObjectOfType<game::PlayerHolder>();
    ASSERT_TRUE(activator && holder);
    SceneObject* hud = Find("Canvas")->FindChild("Player HUD");
    ASSERT_TRUE(hud);
    bool spawnedAtReady = false;
    activator->MazeActivationFinished.AddListener([&] { spawnedAtReady = holder->player(); });
    ASSERT_TRUE(engine.StepUntil([&] { return activator->finishedFrame >= 0; }, 900));
    EXPECT_TRUE(spawnedAtReady);  // within the moment itself
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(holder->AbilityButton->sceneObject().activeSelf());  // the beginner has none
    Step(2, kFrame);
    auto* camera = FindObjectOfType<game::CameraFollow>();
    // Over the character as of the last step: a bot spawned on the player's cell may have
    // shoved it a little since.
    EXPECT_LT(Vec2::Distance(camera->transform().position().xy(),
                             holder->player()->transform().position().xy()),
              0.1f);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
}

TEST_F(PlayerHudTest, StickSteersDownACorridorToItsEndNeverThroughAWall) {
    StartRound();
    struct Dir {
        int dx, dy;
        float rotationZ;
    };
    for (Dir d : {Dir{1, 0, -90}, Dir{0, 1, 0}, Dir{-1, 0, 90}, Dir{0, -1, 180}}) {
        SCOPED_TRACE(testing::Message() << d.dx << "," << d.dy);
        // The longest straight run of open cells in this direction, ending on a wall.
        std::optional<std::pair<int, int>> start;
        int best = 0;
        for (int x = 1; x <= maze->mazeColumns; ++x)
            for (int y = 1; y <= maze->mazeRows; ++y) {
                int n = 0, cx = x, cy = y;
                auto open = [&](const CellScript& c) {
                    return d.dx > 0 ? !c.right : d.dx < 0 ? !c.left : d.dy > 0 ? !c.up : !c.down;
                };
                while (open(Cell(cx, cy))) {
                    cx += d.dx;
                    cy += d.dy;
                    ++n;
                }
                if (n > best) {
                    best = n;
                    start = {x, y};
                }
            }
        ASSERT_TRUE(start);
        ASSERT_GE(best, 2);
        const Vec2 from = CellCentre(start->first, start->second);
        const Vec2 end = CellCentre(start->first + d.dx * best, start->second + d.dy * best);
        const Vec2 dir{static_cast<float>(d.dx), static_cast<float>(d.dy)};
        const Vec2 side{dir.y, -dir.x};
        // The end wall's inner face, and the half-width of the corridor between its walls.
        const float endFace = Vec2::Dot(end - from, dir) + maze->cellSize / 2 - 0.1f;
        const float halfWidth = maze->cellSize / 2 - 0.1f;
        PlaceAt(from);
        HoldStick(dir);
        float along = 0;
        // Long enough at the slowest character's speed, with a second to spare.
        const int frames = static_cast<int>((endFace / 1.5f + 1) * 30);
        for (int frame = 0; frame < frames; ++frame) {
            Step(1, kFrame);
            const Vec2 rel = At() - from;
            along = Vec2::Dot(rel, dir);
            ASSERT_LE(along, endFace) << "through the end wall at frame " << frame;
            ASSERT_LE(std::fabs(Vec2::Dot(rel, side)), halfWidth) << "through a side wall";
        }
        // At the end, up against its wall, facing the push.
        EXPECT_GT(along, endFace - 0.35f);
        EXPECT_NEAR(player->transform().rotationZ(), d.rotationZ, 1e-3);
        Input::ReleasePointer();
        Step(5, kFrame);
    }
}

TEST_F(PlayerHudTest, HardDiagonalPushSlidesOffAWallCorner) {
    StartRound();
    // A cell walled above and open to the right, whose right neighbour is open above: the wall
    // ends at their shared corner, and a push up and to the right must slide along it and on.
    std::optional<std::pair<int, int>> corner;
    for (int x = 1; x < maze->mazeColumns && !corner; ++x)
        for (int y = 1; y < maze->mazeRows && !corner; ++y)
            if (Cell(x, y).up && !Cell(x, y).right && !Cell(x + 1, y).up) corner = {x, y};
    ASSERT_TRUE(corner);
    const Vec2 from = CellCentre(corner->first, corner->second);
    PlaceAt(from + Vec2{-0.5f, 0.5f});  // close under the wall
    HoldStick(Vec2{1, 1}.Normalized());
    const float wallLine = from.y + maze->cellSize / 2;
    bool past = false;
    for (int frame = 0; frame < 90 && !past; ++frame) {
        Step(1, kFrame);
        past = At().y > wallLine + 0.3f;
    }
    EXPECT_TRUE(past) << "stuck at " << At().x << "," << At().y;
    EXPECT_NEAR(player->transform().rotationZ(), -45, 1e-3);
}

TEST_F(PlayerHudTest, AbilityButtonUsesTheAbilityAndCountsItsCooldownDown) {
    game::TheRoundSetup().character = 1;  // the dash
    StartRound();
    auto* ability = player->GetComponent<game::PlayerAbility>();
    platform::Button* button = holder->AbilityButton.get();
    ASSERT_TRUE(button->sceneObject().activeInHierarchy());
    auto* fill =
        button->sceneObject().GetComponentInChildren<game::CooldownTimer>()->GetComponent<Image>();
    const Vec2 at = RectTransform::CanvasRect(button->sceneObject()).center();
    Input::PressPointer(Canvas::CanvasToScreen(at));
    Step(1, kFrame);
    Input::ReleasePointer();
    Step(1, kFrame);
    EXPECT_FALSE(ability->AbilityAvailable());
    EXPECT_FALSE(button->interactable);
    EXPECT_GT(fill->fillAmount, 0.9f);
    // The button and the ability come back after the character's own cooldown, within a frame
    // of each other: two routines count the same time.
    int frames = 0, buttonFrame = -1, abilityFrame = -1;
    while ((buttonFrame < 0 || abilityFrame < 0) && frames < 1000) {
        Step(1, kFrame);
        ++frames;
        if (buttonFrame < 0 && button->interactable) buttonFrame = frames;
        if (abilityFrame < 0 && ability->AbilityAvailable()) abilityFrame = frames;
    }
    EXPECT_NEAR(buttonFrame * kFrame, ability->abilityCooldown, 2 * kFrame);
    EXPECT_LE(std::abs(buttonFrame - abilityFrame), 1);
    EXPECT_EQ(fill->fillAmount, 0);
}

TEST_F(PlayerHudTest, RunsCharacterAndHeldStickComeFromTheCommandLine) {
    game::TheRoundSetup().character = 3;
    game::TheRoundSetup().holdStick = Vec2{0, -1};
    StartRound();
    ASSERT_TRUE(player->sourceTemplate());
    EXPECT_EQ(player->sourceTemplate()->name(), "Hypnotist");
    EXPECT_EQ(Find("Data")->GetComponent<game::Data>()->Character, 0u);  // the saved choice
    Step(10, kFrame);
    EXPECT_TRUE(holder->Joystick->isHeld());
    EXPECT_NEAR(holder->Joystick->Direction().y, -1, 1e-3);
    EXPECT_NEAR(player->transform().rotationZ(), 180, 1e-3);
}

}  // namespace

namespace {

void Tap(Engine& engine, const std::string& name) {
    TapControl(engine, name, kFrame);
}

}  // namespace

TEST_F(PlayerHudTest, ThePausedRoundsControlsTakeNoPressesUntilItResumes) {
    StartRound();
    Tap(engine, "PauseButton");
    ASSERT_TRUE(Find("PauseOverlay")) << "paused";
    HoldStick({1, 0});
    Step(2, kFrame);
    EXPECT_FALSE(holder->Joystick->isHeld()) << "the stick under the overlay was pressed";
    Input::ReleasePointer();
    Step(1, kFrame);
    Tap(engine, "ResumeButton");
    ASSERT_FALSE(Find("PauseOverlay"));
    HoldStick({1, 0});
    Step(2, kFrame);
    EXPECT_TRUE(holder->Joystick->isHeld());
    Input::ReleasePointer();
}
