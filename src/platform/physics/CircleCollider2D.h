#pragma once
#include "platform/physics/Collider2D.h"

namespace platform {

/// A circle collider. The radius is in local units, scaled by the larger of the transform's
/// |x| and |y| scales; a radius of 0 touches nothing.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    ColliderShape LocalShape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace platform
