#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

/// The least of a 3D body that Controller needs: it is moved to a position at physics steps.
/// NOTE: the engine simulates 2D bodies only; a real 3D body would collide.
class Rigidbody3D : public platform::Component {
public:
    void MovePosition(platform::Vec3 position) { transform().SetPosition(position); }
    platform::Vec3 position() const { return transform().position(); }
};

}  // namespace game
