#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/StatsManagerUI.h"

namespace game {

/// The shop's model view: a slowly turning copy of the stored character copy, with its stats.
/// It lives until it is first switched off, then destroys itself with the copy; whoever shows
/// it makes a fresh one each time.
class PlayerModelShower : public platform::Component {
public:
    platform::Ref<platform::SceneObject> PlayerModel;
    platform::Ref<game::StatsManagerUI> StatsManagerUI;

    /// Degrees per second of game time.
    static constexpr float kTurnSpeed = 90;
    /// The copy's local scale is divided by this.
    static constexpr float kScaleDivisor = 30;

    void OnCreate() override;
    /// Turns the copy; builds it first if the stored character copy was not there yet.
    void Update() override;
    void OnDisable() override;

private:
    void BuildModel();
    bool built_ = false;
};

}  // namespace game
