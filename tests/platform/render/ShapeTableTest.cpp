// The table that holds sprites' names and sizes: slots handed out again start clean, and a
// sprite's own fields never move or change while others come and go.
#include <vector>

#include "EngineFixture.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
SpriteRenderer& MakeSprite(const char* name, Vec2 size) {
    auto& sr = SceneObject::Create(name).AddComponent<SpriteRenderer>();
    sr.sprite = name;
    sr.size = size;
    return sr;
}
}  // namespace

TEST_F(EngineTest, ShapeTable_SpritesMadeAfterOthersWentStartFromTheDefaults) {
    std::vector<SceneObject*> old;
    for (int i = 0; i < 50; ++i) old.push_back(&MakeSprite("old", {3, 4}).sceneObject());
    for (SceneObject* o : old) Destroy(*o);
    Step(3);  // their memory, and their slots, go back over the next frames
    for (int i = 0; i < 50; ++i) {
        auto& fresh = SceneObject::Create("fresh").AddComponent<SpriteRenderer>();
        ASSERT_TRUE(fresh.sprite.empty()) << i;
        ASSERT_EQ(fresh.size, Vec2(1, 1)) << i;
    }
}

TEST_F(EngineTest, ShapeTable_ASpritesFieldsStayPutWhileOthersComeAndGo) {
    SpriteRenderer& kept = MakeSprite("kept", {2, 5});
    const std::string* name = &kept.sprite.value();
    for (int round = 0; round < 4; ++round) {
        std::vector<SceneObject*> others;
        // More than one block of slots, so that the table must grow.
        for (int i = 0; i < 700; ++i) others.push_back(&MakeSprite("other", {9, 9}).sceneObject());
        for (SceneObject* o : others) Destroy(*o);
        Step(2);
    }
    EXPECT_EQ(&kept.sprite.value(), name);
    EXPECT_EQ(kept.sprite, "kept");
    EXPECT_EQ(kept.size, Vec2(2, 5));
}
