#include "app/RoundDump.h"

#include "bots/FieldOfView.h"
#include "platform/Objects.h"
#include "platform/render/Mesh.h"

namespace app {

namespace {

/// The live cone: the one switched on (characters carry theirs switched off until spawned).
game::FieldOfView* LiveCone() {
    for (auto* fov : platform::FindObjectsOfType<game::FieldOfView>())
        if (fov->isActiveAndEnabled() && fov->viewMesh) return fov;
    return nullptr;
}

}  // namespace

void DumpView(Json& out) {
    game::FieldOfView* fov = LiveCone();
    if (!fov) {
        out["view"] = nullptr;
        return;
    }
    Json v = Json::object();
    v["object"] = fov->sceneObject().name;
    v["viewRadius"] = Num(fov->viewRadius);
    v["viewAngle"] = Num(fov->viewAngle);
    v["obstacleMask"] = fov->obstacleMask;
    v["meshResolution"] = Num(fov->meshResolution);
    v["edgeResolveIterations"] = fov->edgeResolveIterations;
    v["edgeDstThreshold"] = Num(fov->edgeDstThreshold);
    v["stepCount"] = fov->stepCount;
    v["rays"] = fov->raysCast();
    // As drawn: the mesh's local vertices through its holder, vertex 0 at the character.
    const platform::Transform& holder =
        fov->meshObject ? fov->meshObject->transform() : fov->transform();
    Json vertices = Json::array();
    for (const platform::Vec3& local : fov->viewMesh->vertices) {
        const platform::Vec3 w = holder.TransformPoint(local);
        vertices.push_back({Num(w.x), Num(w.y)});
    }
    v["vertices"] = std::move(vertices);
    v["triangles"] = fov->viewMesh->triangles;
    out["view"] = std::move(v);
}

}  // namespace app
