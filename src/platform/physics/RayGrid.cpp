#include "platform/physics/RayGrid.h"

#include <algorithm>

namespace platform::physics_detail {

namespace {
// About this many proxies to a cell over the area they cover.
constexpr float kProxiesPerCell = 1.0f;
// Bounds on memory: the grid's cells, and the cells one proxy may take (a bigger one is
// tested by every ray instead).
constexpr double kMaxCells = 1 << 17;
constexpr int kMaxCellsPerProxy = 256;

/// Takes `id` out of `items` by moving the last one into its place.
template <class Item, class Id>
void RemoveOne(std::vector<Item>& items, int id, Id&& idOf) {
    auto it =
        std::find_if(items.begin(), items.end(), [&](const Item& i) { return idOf(i) == id; });
    if (it == items.end()) return;
    *it = items.back();
    items.pop_back();
}
}  // namespace

int RayGrid::CreateProxy(const b2AABB& box, void* userData) {
    int id;
    if (free_.empty()) {
        id = static_cast<int>(entries_.size());
        entries_.emplace_back();
    } else {
        id = free_.back();
        free_.pop_back();
    }
    Entry& e = entries_[id];
    e = Entry{};
    e.box = box;
    e.user = userData;
    e.live = true;
    ++live_;
    const bool finite = box.IsValid();
    // Rebuilt as the proxies double in number or spread past the bounds: each rebuild costs
    // what is in the grid, so filling it costs a few times that in all.
    if (live_ > 2 * builtFor_ + 8 || (finite && (nx_ == 0 || !Covers(box))))
        Rebuild();
    else
        Place(id);
    return id;
}

void RayGrid::DestroyProxy(int id) {
    Entry& e = entries_[id];
    if (!e.live) return;
    if (e.loose)
        RemoveOne(loose_, id, [](int i) { return i; });
    else
        Unplace(id);
    e = Entry{};
    free_.push_back(id);
    if (--live_ == 0) {
        cells_.clear();
        loose_.clear();
        nx_ = ny_ = 0;
        size_ = inv_ = 0;
        builtFor_ = 0;
    }
}

bool RayGrid::Covers(const b2AABB& box) const {
    return box.lowerBound.x - pad_ >= x0_ && box.lowerBound.y - pad_ >= y0_ &&
           box.upperBound.x + pad_ <= x0_ + nx_ * size_ &&
           box.upperBound.y + pad_ <= y0_ + ny_ * size_;
}

uint32_t RayGrid::NextStamp() {
    if (++stamp_ == 0) {
        for (Entry& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void RayGrid::Rebuild() {
    builtFor_ = live_;
    cells_.clear();
    loose_.clear();
    nx_ = ny_ = 0;
    size_ = inv_ = 0;
    b2AABB all;
    all.lowerBound.Set(INFINITY, INFINITY);
    all.upperBound.Set(-INFINITY, -INFINITY);
    int n = 0;
    for (const Entry& e : entries_) {
        if (!e.live || !e.box.IsValid()) continue;
        ++n;
        all.Combine(e.box);
    }
    if (n > 0) {
        const float w = all.upperBound.x - all.lowerBound.x;
        const float h = all.upperBound.y - all.lowerBound.y;
        const float longest = std::max(w, h);
        float s = std::max({std::sqrt(w * h * kProxiesPerCell / static_cast<float>(n)),
                            longest / static_cast<float>(n), 1e-4f});
        // Room to grow in every direction, so that spreading costs few rebuilds.
        const float margin = std::max(0.25f * longest, 2 * s);
        const b2Vec2 lower = all.lowerBound - b2Vec2(margin, margin);
        const b2Vec2 upper = all.upperBound + b2Vec2(margin, margin);
        auto count = [&](float span) { return std::ceil(static_cast<double>(span) / s); };
        while (count(upper.x - lower.x) * count(upper.y - lower.y) > kMaxCells) s *= 2;
        nx_ = std::max(1, static_cast<int>(count(upper.x - lower.x)));
        ny_ = std::max(1, static_cast<int>(count(upper.y - lower.y)));
        x0_ = lower.x;
        y0_ = lower.y;
        size_ = s;
        inv_ = 1 / s;
        const float reach = std::max(
            {std::fabs(lower.x), std::fabs(lower.y), std::fabs(upper.x), std::fabs(upper.y)});
        pad_ = 0.01f * s + 1e-6f * reach;
        cells_.assign(static_cast<size_t>(nx_) * ny_, {});
    }
    for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
        if (entries_[id].live) Place(id);
}

void RayGrid::Place(int id) {
    Entry& e = entries_[id];
    e.loose = false;
    e.x1 = e.y1 = -1;
    if (nx_ > 0 && e.box.IsValid()) {
        e.x0 = Column(e.box.lowerBound.x - pad_);
        e.y0 = Row(e.box.lowerBound.y - pad_);
        e.x1 = Column(e.box.upperBound.x + pad_);
        e.y1 = Row(e.box.upperBound.y + pad_);
    }
    const long cellsTaken = static_cast<long>(e.x1 - e.x0 + 1) * (e.y1 - e.y0 + 1);
    if (e.x1 < 0 || cellsTaken > kMaxCellsPerProxy) {
        e.loose = true;
        e.x1 = e.y1 = -1;
        loose_.push_back(id);
        return;
    }
    for (int y = e.y0; y <= e.y1; ++y)
        for (int x = e.x0; x <= e.x1; ++x)
            cells_[static_cast<size_t>(y) * nx_ + x].push_back({e.box, id});
}

void RayGrid::Unplace(int id) {
    const Entry& e = entries_[id];
    for (int y = e.y0; y <= e.y1; ++y)
        for (int x = e.x0; x <= e.x1; ++x)
            RemoveOne(cells_[static_cast<size_t>(y) * nx_ + x], id,
                      [](const CellItem& i) { return i.id; });
}

}  // namespace platform::physics_detail
