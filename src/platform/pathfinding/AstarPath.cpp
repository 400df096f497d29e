#include "platform/pathfinding/AstarPath.h"

#include "platform/Objects.h"
#include "platform/Ref.h"
#include "platform/tools/FrameProfile.h"

namespace platform::pathfinding {

namespace {
Ref<AstarPath> g_active;
}

AstarPath* AstarPath::active() {
    if (AstarPath* a = g_active.get(); a && !a->IsDying()) return a;
    // The latest one went away: fall back to any other still in the scene.
    g_active = Engine::Exists() ? FindObjectOfType<AstarPath>() : nullptr;
    return g_active.get();
}

void AstarPath::OnCreate() {
    g_active = this;
}

void AstarPath::OnDestroy() {
    if (g_active.get() == this) g_active = nullptr;
}

void AstarPath::LateUpdate() {
    FlushGraphUpdates();
}

void AstarPath::FlushGraphUpdates() {
    for (auto& g : graphs_) g->FlushUpdates();
}

void AstarPath::Scan() {
    for (auto& g : graphs_) g->Scan();
}

void AstarPath::UpdateGraphs(const Bounds& bounds) {
    for (auto& g : graphs_) g->UpdateGraphs(bounds);
}

GridGraph* AstarPath::FirstGridGraph() const {
    return graphs_.empty() ? nullptr : dynamic_cast<GridGraph*>(graphs_.front().get());
}

bool AstarPath::SearchPath(Vec2 from, Vec2 to, Path& path) {
    path.Clear();
    GridGraph* graph = FirstGridGraph();
    if (!graph) return false;
    graph->FlushUpdates();  // a search sees every update asked for before it
    return SearchPathOn(*graph, from, to, path);
}

bool AstarPath::SearchPathOn(const GridGraph& on, Vec2 from, Vec2 to, Path& path) {
    ProfileScope scope("path searches");
    path.Clear();
    const GridGraph* graph = &on;
    // An end stays on its own node while that is walkable: a point a hair inside a node's edge
    // can lie nearer the next node's centre, and snapping there would stop a walker short.
    auto snap = [&](Vec2 p) -> std::optional<GridPoint> {
        if (graph->IsOnGrid(p) && graph->IsWalkable(graph->NodeAt(p))) return graph->NodeAt(p);
        return graph->NearestWalkable(p, snapRings);
    };
    auto start = snap(from);
    auto goal = snap(to);
    if (!start || !goal) return false;
    path.result = search_.Find(*graph, *start, *goal, path.nodes);
    path.found = path.result.found;
    if (!path.found) return false;

    // Walk from where the requester stands, through the corners of the node path, to the
    // requested point when it lies on the goal node (else to that node's centre).
    const auto& nodes = path.nodes;
    auto& points = path.vectorPath;
    points.push_back(from);
    if (!graph->IsOnGrid(from) || graph->NodeAt(from) != *start)
        points.push_back(graph->NodePosition(*start));
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const GridPoint a = nodes[i - 1], b = nodes[i], c = nodes[i + 1];
        if (b.x - a.x != c.x - b.x || b.y - a.y != c.y - b.y)
            points.push_back(graph->NodePosition(b));
    }
    const bool exactEnd = graph->IsOnGrid(to) && graph->NodeAt(to) == *goal;
    points.push_back(exactEnd ? to : graph->NodePosition(*goal));
    // A goal whose node only its obstacle's margin blocks (a character against a wall) is
    // still reached: stopping on the free node beside it would leave a walker short of it.
    if (!exactEnd && graph->FreePointBeside(*goal, to)) points.push_back(to);
    return true;
}

}  // namespace platform::pathfinding
