// Overlap tests answered from what was gathered over an area must name exactly the collider the
// world's own query names, for every circle in the area and for those reaching out of it.
#include <cmath>

#include "PhysicsScene.h"
#include "platform/physics/OverlapArea.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::kBotsLayer;
using testing_support::kWallsLayer;
using testing_support::MakeCharacter;
using testing_support::MakeObject;
using testing_support::MakeWall;
using testing_support::MakeZone;

namespace {
constexpr uint32_t kWalls = 1u << kWallsLayer;
constexpr uint32_t kSolid = kWalls | 1u << kBotsLayer;

/// The area's answer and the world's for the circle: the same collider, or none for both.
/// Returns whether one was found.
bool ExpectSameAsWorld(const OverlapArea& area, Vec2 center, float radius, uint32_t mask,
                       const char* what) {
    Collider2D* want = Physics2D::OverlapCircle(center, radius, mask);
    Collider2D* got = area.OverlapCircle(center, radius);
    EXPECT_EQ(got, want) << what << ": circle at " << center.x << "," << center.y << " of "
                         << radius << " found " << (got ? got->sceneObject().name : "nothing")
                         << ", the world " << (want ? want->sceneObject().name : "nothing");
    return want != nullptr;
}
}  // namespace

TEST_F(EngineTest, OverlapArea_AnswersEveryCircleAsTheWorldDoes) {
    // Walls a cell apart overlapping at the corners, a turned box, a static circle, a trigger,
    // bodies, and colliders that must not count: on another layer, on their way out, switched
    // on since the last step.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if ((i + j) % 2) MakeWall({2.f * j + 1, 2.f * i}, {2.2f, 0.2f});
            if ((i * 3 + j) % 2) MakeWall({2.f * i, 2.f * j + 1}, {0.2f, 2.2f});
        }
    MakeWall({3, 5}, {1.2f, 0.3f}, "Turned").transform().SetLocalEulerAngles({0, 0, 35});
    MakeObject("Post", {5, 3}, kWallsLayer).AddComponent<CircleCollider2D>().SetRadius(0.3f);
    MakeZone("Plate", {1, 7}, {1, 1}, kWallsLayer);
    MakeCharacter("Bot", {3, 3}, 0.25f);
    MakeCharacter("Another bot", {3.3f, 3.1f}, 0.25f);
    MakeWall({7, 7}, {1, 1}, "Elsewhere", 3);
    auto& going = MakeWall({5, 7}, {1, 1}, "Going");
    Step(1, 0.02);
    Destroy(going.sceneObject());
    MakeWall({7, 1}, {0.6f, 0.6f}, "New");  // no step since it came

    OverlapArea area;
    struct Case {
        const char* name;
        Vec2 min, max;
        uint32_t mask;
    } cases[] = {
        {"the whole room", {-1, -1}, {9, 9}, kSolid},
        {"the walls alone", {-1, -1}, {9, 9}, kWalls},
        {"a corner of it", {1.5f, 1.5f}, {4.5f, 4.5f}, kSolid},
        {"a sliver", {2.9f, 0}, {3.1f, 8}, kSolid},
        {"around the new one", {6, 0}, {8, 2}, kWalls},
        {"no layers", {-1, -1}, {9, 9}, 0},
    };
    int found = 0, asked = 0;
    for (const Case& c : cases) {
        area.Gather(c.min, c.max, c.mask);
        // Node circles on a quarter-unit lattice, as a grid graph's update asks, many of them
        // reaching out of the area; then circles that just touch a wall's face.
        for (float x = c.min.x - 0.5f; x <= c.max.x + 0.5f; x += 0.25f)
            for (float y = c.min.y - 0.5f; y <= c.max.y + 0.5f; y += 0.25f) {
                found += ExpectSameAsWorld(area, {x, y}, 0.2f, c.mask, c.name);
                ++asked;
            }
        for (float r : {0.f, 0.15f, 0.4f, 1.5f}) {
            found += ExpectSameAsWorld(area, {2.1f + r, 3.f}, r, c.mask, c.name);
            found += ExpectSameAsWorld(area, {3.f, 3.f}, r, c.mask, c.name);
            asked += 2;
        }
        if (HasFailure()) return;
    }
    // Some circles found something, some nothing: both answers were compared.
    EXPECT_GT(found, asked / 10);
    EXPECT_LT(found, asked * 9 / 10);
}

TEST_F(EngineTest, OverlapArea_NamesTheFirstColliderInColliderOrder) {
    // Two boxes over the same spot, the later one switched on first into the world's tree:
    // the answer is the one switched on first, whichever the gather met first.
    auto& first = MakeWall({0, 0}, {1, 1}, "First");
    Step(1, 0.02);
    auto& second = MakeWall({0, 0}, {2, 2}, "Second");
    Step(1, 0.02);
    OverlapArea area;
    area.Gather({-2, -2}, {2, 2}, kWalls);
    EXPECT_EQ(area.gathered(), 2);
    EXPECT_EQ(area.OverlapCircle({0, 0}, 0.1f), &first);
    EXPECT_EQ(area.OverlapCircle({0.8f, 0.8f}, 0.1f), &second) << "only the big one there";
    EXPECT_EQ(area.OverlapCircle({1.5f, 1.5f}, 0.1f), nullptr);
    first.SetEnabled(false);
    area.Gather({-2, -2}, {2, 2}, kWalls);
    EXPECT_EQ(area.OverlapCircle({0, 0}, 0.1f), &second);
}
