#pragma once
#include "platform/physics/Collider2D.h"

namespace platform {

/// A box collider, turned with its object. The size is in local units, scaled per axis by the
/// transform; a size of 0 on either axis touches nothing.
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

  protected:
    ColliderShape LocalShape() const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace platform
