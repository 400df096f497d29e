#pragma once
// The autopilot's search: the cheapest way across a GridGraph where stepping onto a node costs
// its length (1 straight, sqrt 2 diagonal, in node sizes) plus a cost of that node's own.
//
// It runs several times a second over a grid of tens of thousands of nodes, and the octile
// distance it is ordered by knows nothing of walls or costs: on its own it takes most of the
// grid off its open list before it reaches a goal across the maze. So:
// - it keeps its working memory between searches (per-node costs and parents stamped with a
//   search count instead of cleared, an open list that keeps its capacity);
// - towards a goal it has been guided to (the exit), it keeps a lower bound of every node's
//   cost to that goal: the cheapest cost with each node's own cost (a blocked node's infinite)
//   the least it has been, and every move there has been, since the bound was made. Where a
//   cost comes down or a move opens (a sprung trap's reach comes free again, a bot steps off a
//   plate) the bound is lowered; once
//   it has come down far under the cheapest cost, it is made afresh. A search finds the
//   cheapest cost ordered by that bound, then searches as the plain search does, skipping every
//   node whose cost plus its bound exceeds the cheapest: such a node lies on no cheapest way,
//   so the way found is the very one the plain search finds, for a fraction of the nodes;
// - it remembers its last answer: asked again from the same node to the same node with the grid
//   and the costs as they were, it answers without searching.
#include <cstdint>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace app {

class CheapestWay {
public:
    /// Sets each node's cost on top of its length to `extra(p)` (0 or more), for the searches
    /// on `grid` that follow, until set again.
    template <class Extra>
    void SetCosts(const platform::pathfinding::GridGraph& grid, Extra&& extra);

    /// Guides the searches to `goal` on grids of the size of `walls`, whose walkable nodes and
    /// moves include all of theirs (the walls alone), from the costs last set on. Costs set
    /// since lower the guide where they came down. A goal blocked on `walls` guides nothing.
    void Guide(const platform::pathfinding::GridGraph& walls,
               platform::pathfinding::GridPoint goal);
    /// Drops the guide (walls laid afresh: it no longer bounds anything) and the last answer.
    void Forget();

    /// The cheapest way on `grid` from `start` to `goal` (both walkable), with the costs last
    /// set for a grid of its size (none where none were): A* ordered by the octile distance,
    /// which never overestimates. Fills `nodes` from start to goal; false (and `nodes` empty)
    /// when there is none.
    bool Find(const platform::pathfinding::GridGraph& grid, platform::pathfinding::GridPoint start,
              platform::pathfinding::GridPoint goal,
              std::vector<platform::pathfinding::GridPoint>& nodes);

    /// Nodes the last Find took off its open lists: 0 when it gave its remembered answer.
    int expanded() const { return expanded_; }

private:
    struct Entry {
        float f;
        int node;
    };
    /// Fits the working memory to a padded grid of `count` nodes and starts a fresh stamp.
    void Prepare(size_t count);
    void Push(Entry e);
    Entry Pop();
    /// One A* from padded `s` to padded `g` on `grid`, ordered by cost + `order(node)`, leaving
    /// out every node whose cost + `lowerBound(node)` exceeds `bound`. Returns the goal's cost,
    /// or infinity when it is not reached.
    template <class Order, class LowerBound>
    float Search(const platform::pathfinding::GridGraph& grid, int s, int g, Order&& order,
                 LowerBound&& lowerBound, float bound);
    bool Guided(const platform::pathfinding::GridGraph& grid, int goal) const;
    /// A node's own cost on `grid` as the guide counts it: infinite where it is blocked.
    float OwnCost(const platform::pathfinding::GridGraph& grid, size_t paddedIndex) const;
    /// Makes the guide afresh from the costs last set and `grid`'s moves.
    void Rebuild(const platform::pathfinding::GridGraph& grid);
    /// Carries the guide's own costs down to those of `grid` where they are lower, and takes in
    /// its moves.
    void LowerGuide(const platform::pathfinding::GridGraph& grid);
    /// Dijkstra towards the guided goal from the nodes on `open_`, lowering `guide_`.
    void Spread();

    std::vector<float> extra_;  // per padded node; the border's are never read
    std::uint64_t costsVersion_ = 0;

    std::vector<float> cost_;
    std::vector<int> from_;
    std::vector<std::uint32_t> stamp_;  // cost_ and from_ hold this search's values where equal
    std::uint32_t search_ = 0;
    std::vector<Entry> open_;  // a binary heap, least (f, node) first
    int expanded_ = 0;

    std::vector<float> guide_;              // per padded node: the bound of its cost to the goal
    std::vector<float> guideExtra_;         // per padded node: its least own cost since made
    std::vector<std::uint8_t> guideMoves_;  // every move seen since made, per padded node
    int guideGoal_ = -1;                    // padded; -1: no guide
    int guideWidth_ = 0;                    // padded
    platform::pathfinding::GridPoint guideSize_;
    // The grid and the costs the guide was last brought down to.
    struct Seen {
        const platform::pathfinding::GridGraph* grid = nullptr;
        std::uint64_t gridVersion = 0, costsVersion = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen guideSeen_;
    bool guideWorn_ = false;  // far under the costs at the last search

    // The last question and its answer.
    struct Asked {
        const platform::pathfinding::GridGraph* grid = nullptr;
        std::uint64_t gridVersion = 0, costsVersion = 0;
        int width = 0, depth = 0, start = -1, goal = -1;
        bool operator==(const Asked&) const = default;
    };
    Asked asked_;
    bool found_ = false;
    std::vector<platform::pathfinding::GridPoint> answer_;
};

template <class Extra>
void CheapestWay::SetCosts(const platform::pathfinding::GridGraph& grid, Extra&& extra) {
    const size_t count =
        static_cast<size_t>(grid.paddedWidth()) * static_cast<size_t>(grid.depth() + 2);
    bool changed = extra_.size() != count;
    if (changed) extra_.assign(count, 0.0f);
    for (int y = 0; y < grid.depth(); ++y)
        for (int x = 0; x < grid.width(); ++x) {
            const float e = extra(platform::pathfinding::GridPoint{x, y});
            float& cell = extra_[static_cast<size_t>(grid.Padded({x, y}))];
            changed |= cell != e;
            cell = e;
        }
    if (changed) ++costsVersion_;
}

}  // namespace app
