#include "platform/ui/Text.h"

#include "platform/render/RenderWorld.h"

namespace platform {

void Text::OnEnable() {
    TheRenderWorld().texts.Add(*this);
}
void Text::OnDisable() {
    TheRenderWorld().texts.Remove(*this);
}

}  // namespace platform
