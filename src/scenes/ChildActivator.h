#pragma once
#include "platform/Component.h"

namespace game {

/// Switches on every direct child of its object whenever it is enabled.
class ChildActivator : public platform::Component {
public:
    void OnEnable() override;
};

}  // namespace game
