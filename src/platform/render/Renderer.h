#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rect.h"
#include "platform/render/Registry.h"
#include "platform/render/ShapeTable.h"
#include "platform/render/ShapeValue.h"

namespace platform {

class RenderWorld;

/// Base of everything drawn in the world: sprites, meshes, particles. Carries the draw order
/// (sorting layer by name, then order within the layer, then creation order) and the
/// visibility state that the camera's view rectangle drives. Subclasses that override
/// OnEnable/OnDisable must call these versions: they register the renderer for drawing.
class Renderer : public Component, public RegistryEntry {
public:
    Renderer();

    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    /// Drawn after the darkness layer, at full brightness: for what must read in the dark.
    bool unlit = false;

    /// Inside some enabled camera's view rectangle, as of this frame's visibility pass.
    bool isVisible() const { return visible_; }
    /// World-space bounds of what this renderer draws; false when it draws nothing.
    virtual bool WorldBounds(Rect& out) const = 0;

    /// Where the object stands in the world: recomputed only after it (or a parent) moved.
    struct WorldPose {
        Vec2 position;
        Vec2 right{1, 0}, up{0, 1};  ///< world directions of the local axes
        Vec2 scale{1, 1};            ///< lossy scale
    };
    const WorldPose& worldPose() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

    /// Creation order: the last tie-break of the draw order.
    uint64_t serial() const { return serial_; }

protected:
    /// For renderers whose bounds follow from their pose and a RenderShape alone (sprites):
    /// `shape` is theirs for life, written only through ShapeValue fields, which tell of every
    /// write. The visibility pass keeps their bounds until the object moves or the shape is
    /// written (most of a level never moves). Renderers made without one have their bounds
    /// computed afresh every pass.
    explicit Renderer(ShapeTable::Slot& shape);
    RenderShape& ownShape() const { return *shapeSlot_; }

private:
    friend class RenderWorld;
    friend void render_detail::ShapeWritten(Renderer& owner);
    bool visible_ = false;
    int passSlot_ = -1;  // place in the render world's visibility list, -1 while not in it
    RenderWorld* passWorld_ = nullptr;  // the world of that list, while in it
    ShapeTable::Slot* shapeSlot_ = nullptr;
    uint64_t serial_;
    mutable WorldPose pose_;
    mutable bool poseStale_ = true;
};

}  // namespace platform
