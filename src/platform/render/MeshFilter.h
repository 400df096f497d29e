#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace platform
