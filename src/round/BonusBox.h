#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace game {

/// A box that vanishes when touched by someone holding at least its cost. It grants nothing
/// and charges nothing; maze set-up removes every coin spot's box, so only a scene places one.
class BonusBox : public platform::Component {
public:
    enum class BoxType : int32_t { Health = 0, Speed = 1, Cooldown = 2 };

    int Cost = 15;
    BoxType Type = BoxType::Health;  ///< not consulted yet

    void OnTriggerStart(platform::Collider2D& other) override;
};

}  // namespace game
