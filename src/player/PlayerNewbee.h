#pragma once
#include "platform/Component.h"

namespace game {

/// Marks the beginner's character. Nothing looks it up.
class PlayerNewbee : public platform::Component {};

}  // namespace game
