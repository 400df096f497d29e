/*
 * Applies the layer name once, at creation; the object must carry a MeshRenderer.
 */
#include "scenes/ChangeSortingLayer.h"

#include "platform/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void ChangeSortingLayer::OnCreate() {
    GetComponent<platform::MeshRenderer>()->sortingLayer = sortingLayer;
}

}  // namespace game
