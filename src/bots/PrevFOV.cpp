/*
 * Counts physics steps and, on the step that reaches itersPerMesh, starts over and spawns a copy
 * at this object's place holding the source's mesh.
 */
#include "bots/PrevFOV.h"

#include "platform/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace game {

void PrevFOV::PhysicsStep() {
    if (++iters != itersPerMesh) return;
    iters = 0;
    const platform::Transform& t = transform();
    platform::SceneObject& copy =
        platform::Instantiate(emptyMeshTemplate, t.position(), t.rotationZ(), &sceneObject());
    copy.GetComponent<platform::MeshFilter>()->mesh =
        meshSource->GetComponent<platform::MeshFilter>()->mesh;
}

}  // namespace game
