#pragma once
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rect.h"
#include "platform/render/Registry.h"

namespace platform {

class SceneObject;

/// An orthographic camera looking down the z axis at its object's position. Screen points are
/// in pixels with the origin at the lower-left corner of the picture and y up.
class Camera : public Component, public RegistryEntry {
public:
    /// Half the height of the view in world units.
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x101014);

    /// See RenderWorld::mainCamera.
    static Camera* main();
    /// A new object "Main Camera", tagged "MainCamera", ten units in front of the world plane
    /// (z -10) at its parent's origin, with a camera of `orthographicSize` on it.
    static Camera& CreateMain(float orthographicSize, SceneObject* parent = nullptr);

    /// Width over height of the picture.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// World units per pixel.
    float unitsPerPixel() const;

    /// The world point under screen point (x, y); z is the camera's z plus `screen.z`.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The screen point of a world point; z is the world point's distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The part of the world plane the camera sees.
    Rect viewRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
