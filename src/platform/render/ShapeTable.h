#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

/// What the bounds of a sprite-like renderer depend on besides its object's pose.
struct RenderShape {
    std::string name;  ///< empty: nothing is drawn
    Vec2 size{1, 1};
};

/// The shapes of every sprite-like renderer, side by side in one table of slots that never
/// move, so that the visibility pass, which checks every shape each frame, reads this compact
/// table rather than objects spread over the heap. The lowest free slot is handed out first:
/// the renderers of one level sit together, in about the order they joined. One table for the
/// whole program: renderers may outlive an engine's subsystems.
class ShapeTable {
public:
    using Slot = RenderShape;

    static ShapeTable& Get();

    Slot& Acquire();
    void Release(Slot& slot);

private:
    static constexpr size_t kBlock = 512;
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<Slot*> free_;  // a min-heap by address
    size_t used_ = 0;
};

}  // namespace platform
