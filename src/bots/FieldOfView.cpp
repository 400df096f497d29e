#include "bots/FieldOfView.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace game {

using platform::Vec3;

Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().rotationZ();
    const float a = angleInDegrees * 0.017453292f;
    return {std::sin(a), std::cos(a), 0};
}

void FieldOfView::OnEnable() {
    meshObject->SetActive(true);
    // A fresh mesh each time: copies left behind keep showing the one they were given.
    viewMesh = std::make_shared<platform::Mesh>();
    viewMesh->name = "View Mesh";
    viewMeshFilter->mesh = viewMesh;
    meshBuilt_ = false;
}

FieldOfView::Shape FieldOfView::ShapeNow(float startAngle) const {
    const platform::Transform& t = transform();
    const Vec3 at = t.position();
    return {viewRadius,
            viewAngle,
            meshResolution,
            edgeDstThreshold,
            startAngle,
            edgeResolveIterations,
            obstacleMask,
            t.InverseTransformPoint(at + Vec3{1, 0, 0}),
            t.InverseTransformPoint(at + Vec3{0, 1, 0})};
}

bool FieldOfView::MeshStillHolds(float startAngle) const {
    return meshBuilt_ && transform().position() == origin_ && ShapeNow(startAngle) == built_ &&
           fan_.Unchanged(origin_.xy(), viewRadius, obstacleMask);
}

void FieldOfView::LateUpdate() {
    DrawFieldOfView();
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    return ViewCastAlong(globalAngle, DirFromAngle(globalAngle, true));
}

FieldOfView::ViewCastInfo FieldOfView::ViewCastAlong(float globalAngle, Vec3 direction) {
    dir = direction;
    ++raysCast_;
    // Only where the ray stops shapes the mesh; `hit` is filled for the last ray alone, once
    // the rebuild is done.
    platform::Vec2 point;
    float distance = 0;
    if (fan_.CastPoint(dir.xy(), point, distance))
        return {true, Vec3{point.x, point.y, 0}, distance, globalAngle};
    return {false, origin_ + dir * viewRadius, viewRadius, globalAngle};
}

FieldOfView::EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    minAngle = minViewCast.angle;
    maxAngle = maxViewCast.angle;
    minPoint = maxPoint = Vec3{};
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        newViewCastEdge = ViewCast(angle);
        // Always against the cast passed in, not the last one that stayed on its side.
        edgeDstThresholdExceededEdge =
            std::fabs(minViewCast.dst - newViewCastEdge.dst) > edgeDstThreshold;
        if (newViewCastEdge.hit == minViewCast.hit && !edgeDstThresholdExceededEdge) {
            minAngle = angle;
            minPoint = newViewCastEdge.point;
        } else {
            maxAngle = angle;
            maxPoint = newViewCastEdge.point;
        }
    }
    return {minPoint, maxPoint};
}

void FieldOfView::DrawFieldOfView() {
    const float steps = std::round(viewAngle * meshResolution);
    // The y turn is 0 for anything turned only in the plane of play: the sweep stays centred on
    // world up whichever way the character faces.
    const float startAngle = transform().eulerAngles().y - viewAngle / 2;
    // Standing still among unchanged walls, the same rays would build the same mesh.
    if (steps >= 1 && MeshStillHolds(startAngle)) return;
    viewPoints.clear();
    raysCast_ = 0;
    meshBuilt_ = false;
    if (!(steps >= 1)) {
        // Nothing to divide the sweep into: show nothing rather than divide by zero.
        stepCount = std::isnan(steps) ? 0 : static_cast<int>(std::fmax(steps, -1e9f));
        if (!reportedNoSteps_)
            platform::Log::Error("FieldOfView on '" + sceneObject().name + "': viewAngle " +
                                 std::to_string(viewAngle) + " x meshResolution " +
                                 std::to_string(meshResolution) +
                                 " makes no step; the view stays empty");
        reportedNoSteps_ = true;
        vertexCount = 0;
        vertices.clear();
        triangles.clear();
        FillMesh();
        return;
    }
    stepCount = static_cast<int>(steps);
    stepAngleSize = viewAngle / stepCount;
    origin_ = transform().position();
    fan_.Aim(origin_.xy(), viewRadius, obstacleMask);
    built_ = ShapeNow(startAngle);
    meshBuilt_ = true;
    ++rebuilds_;
    if (static_cast<int>(sweepDirs_.size()) != stepCount + 1 || sweepStart_ != startAngle ||
        sweepStep_ != stepAngleSize) {
        sweepDirs_.resize(stepCount + 1);
        for (int i = 0; i <= stepCount; ++i)
            sweepDirs_[i] = DirFromAngle(startAngle + stepAngleSize * i, true);
        sweepStart_ = startAngle;
        sweepStep_ = stepAngleSize;
    }
    const Vec3 none{};
    for (int i = 0; i <= stepCount; ++i) {
        newViewCast = ViewCastAlong(startAngle + stepAngleSize * i, sweepDirs_[i]);
        if (i > 0) {
            edgeDstThresholdExceeded =
                std::fabs(oldViewCast.dst - newViewCast.dst) > edgeDstThreshold;
            if (oldViewCast.hit != newViewCast.hit ||
                (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
                edge = FindEdge(oldViewCast, newViewCast);
                if (edge.pointA != none) viewPoints.push_back(edge.pointA);
                if (edge.pointB != none) viewPoints.push_back(edge.pointB);
            }
        }
        viewPoints.push_back(newViewCast.point);
        oldViewCast = newViewCast;
    }
    fan_.Cast(dir.xy(), hit);  // the last ray's, in full

    vertexCount = static_cast<int>(viewPoints.size()) + 1;
    vertices.resize(vertexCount);
    triangles.resize(static_cast<size_t>(vertexCount - 2) * 3);
    vertices[0] = Vec3{};
    transform().InverseTransformPoints(viewPoints.data(), vertices.data() + 1, viewPoints.size());
    for (int k = 0; k < vertexCount - 2; ++k) {
        triangles[3 * k] = 0;
        triangles[3 * k + 1] = k + 1;
        triangles[3 * k + 2] = k + 2;
    }
    FillMesh();
}

void FieldOfView::FillMesh() {
    platform::Mesh& m = *viewMesh;
    m.Clear();
    // Copies into storage the mesh keeps between rebuilds: no allocation once it has grown.
    m.vertices.assign(vertices.begin(), vertices.end());
    m.triangles.assign(triangles.begin(), triangles.end());
    m.RecalculateNormals();
}

}  // namespace game
