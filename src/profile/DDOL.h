#pragma once
#include "platform/Component.h"

namespace game {

/// Keeps its object across scene loads. A second one (the main menu entered again brings a
/// new profile object) destroys its own object at once, so the first stays the only one.
class DDOL : public platform::Component {
public:
    void OnCreate() override;
};

}  // namespace game
