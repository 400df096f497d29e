#include "platform/render/Renderer.h"

#include <atomic>

#include "platform/SceneObject.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {
std::atomic<uint64_t> g_serial{0};
}

Renderer::Renderer() : Component(EngineKind::Renderer), serial_(++g_serial) {}

Renderer::Renderer(ShapeTable::Slot& shape)
    : Component(EngineKind::Renderer), shapeSlot_(&shape), serial_(++g_serial) {}

void Renderer::OnEnable() {
    RenderWorld& world = TheRenderWorld();
    world.renderers.Add(*this);
    world.Join(*this);
    transform().AddWatcher(world);
    poseStale_ = true;
}

const Renderer::WorldPose& Renderer::worldPose() const {
    if (poseStale_) {
        const Transform& t = transform();
        Vec3 s = t.lossyScale();
        pose_ = {t.position().xy(), t.right(), t.up(), {s.x, s.y}};
        poseStale_ = false;
    }
    return pose_;
}

void Renderer::OnDisable() {
    RenderWorld& world = TheRenderWorld();
    world.renderers.Remove(*this);
    world.Drop(*this);
    if (visible_) world.Leaving(*this);
}

void render_detail::ShapeWritten(Renderer& owner) {
    if (owner.passSlot_ >= 0) owner.passWorld_->MarkStale(owner.passSlot_);
}

Renderer::~Renderer() {
    // A subclass that overrode OnDisable without calling this one would leave a dangling entry.
    if (passSlot_ >= 0 && Engine::Exists())
        if (auto* world = Engine::Current().GetSubsystem<RenderWorld>()) world->Drop(*this);
    if (shapeSlot_) ShapeTable::Get().Release(*shapeSlot_);
}

}  // namespace platform
