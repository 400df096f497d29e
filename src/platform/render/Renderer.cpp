#include "platform/render/Renderer.h"

#include <atomic>

#include "platform/render/RenderWorld.h"

namespace platform {
namespace {
std::atomic<uint64_t> g_serial{0};
}

Renderer::Renderer() : serial_(++g_serial) {}

void Renderer::OnEnable() {
    TheRenderWorld().renderers.Add(*this);
}

void Renderer::OnDisable() {
    RenderWorld& world = TheRenderWorld();
    world.renderers.Remove(*this);
    if (visible_) world.Leaving(*this);
}

}  // namespace platform
