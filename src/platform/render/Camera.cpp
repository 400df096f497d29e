#include "platform/render/Camera.h"

#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/render/RenderWorld.h"

namespace platform {

Camera* Camera::main() {
    return TheRenderWorld().mainCamera();
}

Camera& Camera::CreateMain(float orthographicSize, SceneObject* parent) {
    SceneObject& object = SceneObject::Create("Main Camera", parent);
    object.tag = "MainCamera";
    object.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = orthographicSize;
    return camera;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / pixelHeight();
}
float Camera::unitsPerPixel() const {
    return 2 * orthographicSize / pixelHeight();
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 eye = transform().position();
    float k = unitsPerPixel();
    return {eye.x + (screen.x - pixelWidth() * 0.5f) * k,
            eye.y + (screen.y - pixelHeight() * 0.5f) * k, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    float k = unitsPerPixel();
    return {(world.x - eye.x) / k + pixelWidth() * 0.5f,
            (world.y - eye.y) / k + pixelHeight() * 0.5f, world.z - eye.z};
}

Rect Camera::viewRect() const {
    Vec2 eye = transform().position().xy();
    float h = 2 * orthographicSize;
    return Rect::Centered(eye, {h * aspect(), h});
}

void Camera::OnEnable() {
    TheRenderWorld().cameras.Add(*this);
}
void Camera::OnDisable() {
    TheRenderWorld().cameras.Remove(*this);
}

}  // namespace platform
