#pragma once
// Leaves copies of a live mesh behind: every few physics steps a copy of an empty mesh holder
// is made under this object and given the source's current mesh (shared, not duplicated).
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace game {

class PrevFOV : public platform::Component {
public:
    int itersPerMesh = 10;  ///< physics steps between copies; 0 or less makes none
    platform::Ref<platform::SceneObject> meshSource;  ///< carries the mesh filter to copy from
    platform::Template emptyMeshTemplate;  ///< an object with a mesh filter (and a renderer)
    int iters = 0;

    void PhysicsStep() override;
};

}  // namespace game
