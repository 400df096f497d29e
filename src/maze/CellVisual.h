#pragma once
#include "maze/LightController.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

/// Points a cell at the controller of its lights; no behaviour of its own.
class CellVisual : public platform::Component {
public:
    platform::Ref<LightController> lightController;
};

}  // namespace game
