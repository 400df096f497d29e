#pragma once
// The scene's path-finding instance: its list of graphs and the path requests made on them.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/NavGraph.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathSearch.h"

namespace platform::pathfinding {

class AstarPath : public Component {
public:
    /// The instance agents and traps use: the most recently created one still alive, or
    /// null when the scene has none.
    static AstarPath* active();

    /// Appends a graph; the instance owns it.
    template <class G, class... Args>
    G& AddGraph(Args&&... args) {
        auto g = std::make_unique<G>(std::forward<Args>(args)...);
        G& ref = *g;
        graphs_.push_back(std::move(g));
        return ref;
    }
    const std::vector<std::unique_ptr<NavGraph>>& graphs() const { return graphs_; }

    /// Graph 0 when it is a grid graph. Null when the list is empty or graph 0 is another
    /// kind: a configuration error that callers check before they change anything.
    GridGraph* FirstGridGraph() const;

    /// Rescans every graph from the physics world.
    void Scan();
    /// Recomputes every graph under `bounds`; traps call this as they move. Applied before
    /// the next search and at the end of the frame at the latest.
    void UpdateGraphs(const Bounds& bounds);
    /// Applies the graph updates asked for so far.
    void FlushGraphUpdates();

    /// Searches graph 0 from `from` to `to` (world points) and fills `path`. Each end is moved
    /// onto the nearest walkable node within `snapRings` rings when its own node is blocked.
    /// Returns path.found: false when graph 0 is no grid graph, an end has no walkable node
    /// near it, or the goal cannot be reached from the start.
    bool SearchPath(Vec2 from, Vec2 to, Path& path);
    /// The same search on `graph`, a grid its caller keeps (one with nodes it stays off),
    /// with the same snapping of blocked ends; no updates are flushed.
    bool SearchPathOn(const GridGraph& graph, Vec2 from, Vec2 to, Path& path);

    /// Rings of nodes searched around a blocked end for a walkable node to stand in for it.
    int snapRings = 4;
    /// The searcher all requests share (the engine runs on one thread).
    PathSearch& search() { return search_; }

    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::vector<std::unique_ptr<NavGraph>> graphs_;
    PathSearch search_;
};

}  // namespace platform::pathfinding
