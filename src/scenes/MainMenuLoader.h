#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class Data;

/// Rebuilds the stored character copy shortly after the main menu is entered, when the round
/// that used it took it away.
class MainMenuLoader : public platform::Component {
public:
    void OnCreate() override;

private:
    platform::Routine LoadAfterDelay();
    platform::Ref<Data> data_;
};

}  // namespace game
