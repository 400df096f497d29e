#include "platform/render/SpriteMask.h"

#include "platform/render/RenderWorld.h"

namespace platform {

void SpriteMask::OnEnable() {
    TheRenderWorld().masks.Add(*this);
}
void SpriteMask::OnDisable() {
    TheRenderWorld().masks.Remove(*this);
}

}  // namespace platform
