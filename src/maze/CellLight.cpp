#include "maze/CellLight.h"

#include "maze/CellScript.h"

namespace game {

void CellLight::ActivateLight() {
    up = cell->up;
    right = cell->right;
    left = cell->left;
    down = cell->down;
    if (lightType == myEnum::Corridor) CorridorLamp();
    if (lightType == myEnum::Corner) CornerLamp();
}

void CellLight::CornerLamp() {
    const platform::Vec3 p = transform().localPosition();
    if (up && left && !right && !down) return;
    if (up && right && !left && !down) {
        transform().SetLocalPosition({-p.x, p.y, p.z});
    } else if (down && right && !up && !left) {
        transform().SetLocalPosition({-p.x, -p.y, p.z});
    } else if (down && left && !up && !right) {
        transform().SetLocalPosition({p.x, -p.y, p.z});
    } else {
        sceneObject().SetActive(false);
    }
}

void CellLight::CorridorLamp() {
    if (left && right && !up && !down) return;
    if (up && down && !left && !right)
        transform().SetLocalRotationZ(transform().localEulerAngles().z + 90);
    else
        sceneObject().SetActive(false);
}

}  // namespace game
