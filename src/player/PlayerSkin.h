#pragma once
#include "platform/Component.h"

namespace game {

/// Marks a character template's look. Nothing looks it up.
class PlayerSkin : public platform::Component {
public:
    void OnCreate() override {}
};

}  // namespace game
