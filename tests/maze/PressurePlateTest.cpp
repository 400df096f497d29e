// The pressure plate: a report per body stepping on and off, and its shift on every enabling.
#include "TrapFixture.h"

using namespace platform;
using game::PressurePlate;
using trap_testing::TrapTest;

namespace {

// The object is switched off before the PressurePlate is added, and both fields are set while it
// is off. The first SetActive(true) in a test is therefore the first enabling, and it already sees
// the chosen offset and flag.
PressurePlate& MakePlate(Vec2 at, bool random, Vec3 offset = {}) {
    SceneObject& o = SceneObject::Create("Plate");
    o.layer = 16;
    o.transform().SetLocalPosition({at.x, at.y, 0});
    auto& area = o.AddComponent<BoxCollider2D>();
    area.SetSize({0.7f, 0.7f});
    area.SetTrigger(true);
    o.SetActive(false);
    auto& plate = o.AddComponent<PressurePlate>();
    plate.changePositionRandomly = random;
    plate.offset = offset;
    return plate;
}

}  // namespace

TEST_F(TrapTest, PressurePlate_FiresForEveryPlayerOrBot) {
    PressurePlate& plate = MakePlate({0, 0}, false);
    plate.sceneObject().SetActive(true);
    int pressed = 0, released = 0;
    plate.OnPlatePressed.AddListener([&] { ++pressed; });
    plate.OnPlateReleased.AddListener([&] { ++released; });
    Body({0, 0}, "Enemy");
    Step();
    Body({0.1f, 0}, "Player");
    Body({-0.1f, 0}, "Coin");
    Step();
    EXPECT_EQ(pressed, 2);  // no count is kept of who stands on it
    // Enemy and Coin both leave while Player stays at 0.1, so the single release is Enemy's. The
    // coin counts neither on entry nor on exit.
    FindWithTag("Enemy")->transform().SetLocalPosition({5, 0, 0});
    FindWithTag("Coin")->transform().SetLocalPosition({5, 0, 0});
    Step();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(pressed, 2);
}

TEST_F(TrapTest, PressurePlate_ShiftsAddUpOnEveryEnabling) {
    PressurePlate& still = MakePlate({1, 1}, false);
    PressurePlate& offset = MakePlate({0, 0}, false, {0.5f, -0.25f, 0});
    // Disabling does not undo a shift, so three enablings give 3 x 0.5 = 1.5 and 3 x -0.25 =
    // -0.75.
    for (int i = 0; i < 3; ++i)
        for (PressurePlate* p : {&still, &offset}) {
            p->sceneObject().SetActive(true);
            p->sceneObject().SetActive(false);
        }
    EXPECT_EQ(still.transform().position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(offset.transform().position(), (Vec3{1.5f, -0.75f, 0}));

    Random::InitState(99);
    const float r1 = Random::Value(), r2 = Random::Value();
    // Seeding again lets the plate draw the same r1 and r2. The order matters: the first draw goes
    // to x, the second to y, each less 0.5.
    Random::InitState(99);
    PressurePlate& random = MakePlate({0, 0}, true, {1, 0, 0});
    random.sceneObject().SetActive(true);
    EXPECT_FLOAT_EQ(random.transform().position().x, 1 + r1 - 0.5f);
    EXPECT_FLOAT_EQ(random.transform().position().y, r2 - 0.5f);
}
