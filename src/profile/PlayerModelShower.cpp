#include "profile/PlayerModelShower.h"

#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "profile/Data.h"

namespace game {

void PlayerModelShower::OnCreate() {
    BuildModel();
}

void PlayerModelShower::BuildModel() {
    // The stored copy may not exist yet (the main menu rebuilds it a moment after a round):
    // Update tries again each frame until it does.
    auto* profile = platform::FindObjectOfType<Data>();
    if (!profile || profile->transform().childCount() == 0) return;
    const platform::SceneObject& stored = profile->transform().GetChild(0).sceneObject();
    if (!stored.sourceTemplate()) return;

    platform::SceneObject& model = platform::Instantiate(stored, transform().position(), 0);
    model.SetActive(true);
    platform::Vec3 s = model.transform().localScale();
    model.transform().SetLocalScale(
        {s.x / kScaleDivisor, s.y / kScaleDivisor, s.z / kScaleDivisor});
    model.transform().SetParent(&sceneObject(), true);
    model.transform().SetLocalPosition({0, 0, 0});
    PlayerModel = &model;
    built_ = true;
    if (StatsManagerUI) {
        StatsManagerUI->Character = PlayerModel;
        StatsManagerUI->ChangeStats();
    }
}

void PlayerModelShower::Update() {
    if (!built_) BuildModel();
    if (!PlayerModel) return;
    platform::Transform& t = PlayerModel->transform();
    t.SetLocalRotationZ(t.localEulerAngles().z + kTurnSpeed * platform::Time::deltaTime());
}

void PlayerModelShower::OnDisable() {
    platform::Destroy(sceneObject());
}

}  // namespace game
