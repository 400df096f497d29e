#pragma once
// A plate on the floor that reports players and bots stepping on and off it. It shifts itself
// each time it is switched on, optionally by a random amount, so a trap's plate is not always
// in the same spot.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace game {

class PressurePlate : public platform::Component {
public:
    platform::Vec3 offset;
    bool changePositionRandomly = true;  ///< adds up to half a unit each way as well
    platform::Event<> OnPlatePressed;    ///< each player or bot stepping on
    platform::Event<> OnPlateReleased;   ///< each one stepping off

    void OnEnable() override;
    void OnTriggerStart(platform::Collider2D& other) override;
    void OnTriggerEnd(platform::Collider2D& other) override;
};

}  // namespace game
