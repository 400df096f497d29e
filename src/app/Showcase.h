#pragma once

namespace app {

/// Builds, in the active scene, a test card of everything the renderer draws: every
/// procedural sprite, a lit darkness layer, a view-cone mesh revealing a masked sprite,
/// particles, a world label, and the interface controls. Behind the hidden --showcase flag.
void BuildShowcase();

}  // namespace app
