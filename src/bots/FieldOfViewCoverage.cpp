/*
 * Lays a square grid over the disc of the view's reach and asks two separate questions of each
 * point: does a ray from the centre reach it, and does a mesh triangle contain it. Both answers
 * and their disagreements are counted. To spare testing every triangle for every point, Bins first
 * sorts the triangles by the directions they cover; building and lookup must use the same centre.
 */
#include "bots/FieldOfViewCoverage.h"

#include <array>
#include <cmath>
#include <vector>

#include "bots/FieldOfView.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Mesh.h"

namespace game {
namespace {

using platform::Vec2;

constexpr int kBins = 360;

struct Triangle {
    Vec2 a, b, c;
};

float Cross(Vec2 o, Vec2 p, Vec2 q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// The cross products tell on which side of each edge `p` lies. Mixed signs mean outside; a zero
// counts for neither side, so points on the border are inside, and either winding works.
bool Contains(const Triangle& t, Vec2 p) {
    const float d1 = Cross(t.a, t.b, p), d2 = Cross(t.b, t.c, p), d3 = Cross(t.c, t.a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Maps a direction's angle to a one-degree bin: (1, 0) gives 0.5 and bin 180. An angle of exactly
// pi gives 1, which the clamp brings back from 360 to 359.
int BinOf(Vec2 d) {
    float a = std::atan2(d.y, d.x) / (2 * std::numbers::pi_v<float>)+0.5f;  // 0..1
    return std::min(kBins - 1, std::max(0, static_cast<int>(a * kBins)));
}

/// The mesh's triangles in world space, listed in every angular bin (around the fan's centre)
/// that they reach into.
struct Bins {
    std::vector<Triangle> triangles;
    std::array<std::vector<int>, kBins> bins;

    Bins(const platform::Mesh& mesh, const platform::Transform& t, Vec2 centre) {
        auto world = [&](int i) { return t.TransformPoint(mesh.vertices[i]).xy(); };
        const int n = static_cast<int>(mesh.vertices.size());
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const int ia = mesh.triangles[i], ib = mesh.triangles[i + 1],
                      ic = mesh.triangles[i + 2];
            if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
            Triangle tri{world(ia), world(ib), world(ic)};
            if (Cross(tri.a, tri.b, tri.c) == 0) continue;  // no area
            // A fan triangle spans the short way between its two outer corners.
            int lo = BinOf(tri.b - centre), hi = BinOf(tri.c - centre);
            if (lo > hi) std::swap(lo, hi);
            const int id = static_cast<int>(triangles.size());
            triangles.push_back(tri);
            // Bins more than half a turn apart mean the triangle crosses the seam between 359 and
            // 0: corners in bins 5 and 355 fill 355 to 359 and 0 to 5, not the long way round.
            if (hi - lo <= kBins / 2) {
                for (int k = lo; k <= hi; ++k) bins[k].push_back(id);
            } else {
                for (int k = hi; k < kBins; ++k) bins[k].push_back(id);
                for (int k = 0; k <= lo; ++k) bins[k].push_back(id);
            }
        }
    }

    bool Contains(Vec2 p, Vec2 centre) const {
        for (int id : bins[BinOf(p - centre)])
            if (game::Contains(triangles[id], p)) return true;
        return false;
    }
};

}  // namespace

ViewCoverage& ViewCoverage::operator+=(const ViewCoverage& o) {
    samples += o.samples;
    inSight += o.inSight;
    inMesh += o.inMesh;
    leftOut += o.leftOut;
    beyondSight += o.beyondSight;
    return *this;
}

ViewCoverage MeasureViewCoverage(const FieldOfView& fov, float spacing) {
    ViewCoverage out;
    if (!fov.viewMesh || !fov.meshObject || !(spacing > 0)) return out;
    const Vec2 centre = fov.transform().position().xy();
    const Bins bins(*fov.viewMesh, fov.meshObject->transform(), centre);
    const float r = fov.viewRadius;
    // With a reach of 6 and a spacing of 0.5, n is 12 and the offsets run from -5.75 to 5.75 on
    // each axis.
    const int n = static_cast<int>(std::ceil(r / spacing));
    for (int i = -n; i < n; ++i)
        for (int j = -n; j < n; ++j) {
            // Half a step off the centre: samples never sit on the centre or a cell's axis.
            const Vec2 d{(i + 0.5f) * spacing, (j + 0.5f) * spacing};
            const float dst = d.Length();
            if (dst > r) continue;
            const Vec2 p = centre + d;
            ++out.samples;
            // The ray ends at the sample, so walls behind it don't count.
            const bool sight = !platform::Physics2D::Raycast(centre, d, dst, fov.obstacleMask).hit;
            const bool mesh = bins.Contains(p, centre);
            out.inSight += sight;
            out.inMesh += mesh;
            out.leftOut += sight && !mesh;
            out.beyondSight += mesh && !sight;
        }
    return out;
}

}  // namespace game
