/*
 * Builds a fixed demo scene that puts the platform's drawing features side by side: sprites, a
 * masked view cone, lights, particles, text and interface widgets. BuildShowcase runs three
 * builders in turn, for the world, the effects and the interface. They share no variables but do
 * share positions: the cone starts at one character, and the lamp, spray and name label are placed
 * around another. The small helpers Sprite and Label create an object and return its component, so
 * the caller can adjust what their parameters don't cover.
 */
#include "app/Showcase.h"

#include <cmath>
#include <string>

#include "platform/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using namespace platform;

/// Turns its object at a steady rate, so the saw visibly spins.
class Spin : public Component {
public:
    // A full turn takes two seconds; the sign sets the direction.
    float degreesPerSecond = -180;
    // Scaled by the frame's duration, so the speed doesn't depend on the frame rate: a frame of
    // 1/60 s turns the object by 3 degrees.
    void Update() override {
        transform().SetRotationZ(transform().rotationZ() + degreesPerSecond * Time::deltaTime());
    }
};

/// Frame-time readout through the immediate-mode interface.
class FrameTimeLabel : public Component {
public:
    // The text is the running frame number. Its height is 4% of the screen in whole pixels, so
    // 1080 gives 43, and it follows a resize because it is worked out on each call.
    void OnImmediateGui() override {
        int h = Screen::height() * 4 / 100;
        GuiStyle style;
        style.fontSize = h;
        style.textColor = {0, 1, 0, 1};
        Gui::DrawLabel({8, 8, static_cast<float>(Screen::width()), static_cast<float>(h)},
                       "frame " + std::to_string(Time::frameCount()), style);
    }
};

// The name serves twice, as the object's name and as the sprite to draw, so objects with the same
// sprite share a name. The returned reference lets callers add a component or set a mask mode.
SpriteRenderer& Sprite(std::string_view name, Vec2 at, Vec2 size, std::string layer,
                       float rotation = 0, Color color = Color::White()) {
    SceneObject& o = SceneObject::Create(std::string(name));
    o.transform().SetLocalPosition({at.x, at.y, 0});
    o.transform().SetRotationZ(rotation);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = std::string(name);
    sr.size = size;
    sr.sortingLayer = std::move(layer);
    sr.color = color;
    return sr;
}

/// The camera and one of every procedural sprite.
void BuildWorld() {
    Camera::CreateMain(6);

    // 8 by 12 unit tiles. The 0.5 offset puts each centre in the middle of its cell, so the floor
    // covers x from -4 to 4 and y from -6 to 6 without gaps.
    for (int y = -6; y < 6; ++y)
        for (int x = -4; x < 4; ++x)
            Sprite(sprites::kFloor, {x * 1.f + 0.5f, y * 1.f + 0.5f}, {1, 1}, "Floor");
    Sprite(sprites::kWall, {0, 3.9f}, {6, 0.25f}, "Walls");
    Sprite(sprites::kWall, {-2.9f, 1.5f}, {0.25f, 5}, "Walls");
    // Shares its centre with the saw on the next line, so moving one means moving both.
    Sprite(sprites::kMarking, {1.5f, 2.5f}, {2, 2}, "Floor");
    Sprite(sprites::kSaw, {1.5f, 2.5f}, {0.9f, 0.9f}, "Traps").sceneObject().AddComponent<Spin>();
    Sprite(sprites::kSpike, {-2.4f, 2.4f}, {0.8f, 0.8f}, "Traps");
    Sprite(sprites::kPlate, {-1.6f, -1.2f}, {0.7f, 0.7f}, "Floor");
    Sprite(sprites::kCoin, {0.2f, 1.0f}, {0.45f, 0.45f}, "Items");
    Sprite(sprites::kArrow, {2.2f, -0.4f}, {0.6f, 0.6f}, "Items", -90, Color::Hex(0x7FD1FF));
    Sprite(sprites::kCross, {-1.6f, 0.4f}, {0.6f, 0.6f}, "Effects");
    // Centred like the floor and 0.4 smaller each way, which leaves a rim of 0.2 inside the
    // floor's edge.
    Sprite(sprites::kZone, {0, 0}, {7.6f, 11.6f}, "Effects");
    // BuildEffects puts the tip of the view cone at this same position.
    Sprite(sprites::kCharacter, {-0.6f, -0.4f}, {0.6f, 0.6f}, "Player", 0, Color::Hex(0x6FCF5F));
    // The spray in BuildEffects repeats this position and the 135 degree rotation, and the name
    // label sits 0.55 above it.
    Sprite(sprites::kCharacter, {1.4f, -2.2f}, {0.6f, 0.6f}, "Characters", 135,
           Color::Hex(0xE0645A));
    // Four basic shapes in one colour, spaced 0.8 apart, so that their outlines can be compared.
    Sprite(sprites::kCircle, {-1.0f, -3.2f}, {0.4f, 0.4f}, "Items", 0, Color::Hex(0xB070F0));
    Sprite(sprites::kRing, {-0.2f, -3.2f}, {0.4f, 0.4f}, "Items", 0, Color::Hex(0xB070F0));
    Sprite(sprites::kSquare, {0.6f, -3.2f}, {0.4f, 0.4f}, "Items", 0, Color::Hex(0xB070F0));
    Sprite(sprites::kPanel, {1.4f, -3.2f}, {0.4f, 0.4f}, "Items", 0, Color::Hex(0xB070F0));
    // Only seen where the view cone below reaches.
    Sprite(sprites::kCharacter, {-0.4f, 2.0f}, {0.6f, 0.6f}, "Characters", 180,
           Color::Hex(0xF2C14E))
        .maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
}

/// A view cone that lifts the darkness and reveals the masked character, a lamp, a spray and
/// a name label.
void BuildEffects() {
    SceneObject& cone = SceneObject::Create("View Cone");
    // The masked character at (-0.4, 2.0) is about 2.4 away and 5 degrees off the cone's axis,
    // well within its reach of 3.4 and 35 degrees to each side. Moving either can hide that
    // character.
    cone.transform().SetLocalPosition({-0.6f, -0.4f, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "View Mesh";
    // Vertex 0 is the tip, which every triangle of the fan shares.
    mesh->vertices.push_back({0, 0, 0});
    for (int i = 0; i <= 12; ++i) {
        // Thirteen directions from -35 to 35 degrees, about 5.8 apart, with i = 6 at exactly 0.
        // The 70.f keeps the division from being done in whole numbers.
        float a = (-35 + 70.f * i / 12) * mathf::kDeg2Rad;
        // Sine for x and cosine for y, so angle 0 points along +y and not along +x.
        mesh->vertices.push_back({3.4f * std::sin(a), 3.4f * std::cos(a), 0});
        // The vertex just added has index i + 1, because the tip takes 0. Each triangle joins it
        // to the one before, so i = 0 has no partner yet and 13 rim points give 12 triangles.
        if (i > 0) mesh->triangles.insert(mesh->triangles.end(), {0, i, i + 1});
    }
    cone.AddComponent<MeshFilter>().mesh = mesh;
    auto& mr = cone.AddComponent<MeshRenderer>();
    // Nearly transparent, so what lies under the cone stays visible.
    mr.color = {1, 1, 0.8f, 0.12f};
    mr.sortingLayer = "Effects";
    // The mask flag is what the VisibleInsideMask sprite depends on; the two settings after it
    // deal with the darkness instead.
    mr.isMask = true;
    mr.lightsDarkness = true;
    mr.lightColor = {0.55f, 0.55f, 0.5f, 1};

    // A dim ambient colour, without which the cone and the lamp would have little to brighten.
    SceneObject::Create("Darkness").AddComponent<AmbientLight2D>().color = {0.3f, 0.3f, 0.38f, 1};
    SceneObject& lamp = SceneObject::Create("Point Light");
    // About 0.28 from the second character, so that one stands inside the inner radius of 0.4.
    lamp.transform().SetLocalPosition({1.6f, -2.0f, 0});
    auto& light = lamp.AddComponent<Light2D>();
    light.color = Color::Hex(0xFFB870);
    light.outerRadius = 2.4f;
    light.innerRadius = 0.4f;

    SceneObject& spray = SceneObject::Create("Spray");
    spray.transform().SetLocalPosition({1.4f, -2.2f, 0});
    spray.transform().SetRotationZ(135);
    auto& ps = spray.AddComponent<ParticleSystem>();
    ps.startColor = Color::Hex(0x9FE8FF);
    // Alpha 0 at the end, so particles fade out and don't vanish abruptly.
    ps.endColor = {0.6f, 0.9f, 1, 0};
    ps.rateOverTime = 60;
    ps.startSpeed = 2.5f;
    ps.sortingLayer = "Effects";

    SceneObject& label = SceneObject::Create("Nickname");
    label.transform().SetLocalPosition({1.4f, -1.65f, 0});
    auto& name = label.AddComponent<Text>();
    name.text = "Rival";
    name.fontSize = 30;
}

// Adds only a Text, with no RectTransform settings of its own. Size is the one style parameter;
// the caller sets others, such as bold, through the returned reference.
Text& Label(SceneObject& parent, std::string text, float size) {
    SceneObject& o = SceneObject::Create("Label", &parent);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    return t;
}

// Each widget is created under the one Canvas object, and its RectTransform is given an anchor, an
// offset and a size, in that order.
void BuildInterface() {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();

    SceneObject& title = SceneObject::Create("Title", &canvas);
    title.AddComponent<RectTransform>().Set(anchor::kTop, {0, -150}, {1000, 140});
    auto& t = title.AddComponent<Text>();
    t.text = "Maze Race";
    t.fontSize = 110;
    t.bold = true;

    SceneObject& button = SceneObject::Create("Play", &canvas);
    button.AddComponent<RectTransform>().Set(anchor::kBottom, {220, 330}, {420, 150});
    button.AddComponent<Button>();
    // The caption is a child of the button, so it belongs to it and goes where the button goes.
    Label(button, "Play", 70).bold = true;

    SceneObject& slider = SceneObject::Create("Loading", &canvas);
    slider.AddComponent<RectTransform>().Set(anchor::kBottom, {0, 150}, {900, 40});
    auto& s = slider.AddComponent<Slider>();
    // The maximum is set first, so that 65 is applied to a range that already ends at 100.
    s.maxValue = 100;
    s.SetValue(65);

    SceneObject& stick = SceneObject::Create("Joystick", &canvas);
    stick.AddComponent<RectTransform>().Set(anchor::kBottomLeft, {260, 420}, {320, 320});
    stick.AddComponent<Joystick>();

    SceneObject& cooldown = SceneObject::Create("Cooldown", &canvas);
    cooldown.AddComponent<RectTransform>().Set(anchor::kBottomRight, {-160, 620}, {160, 160});
    auto& bg = cooldown.AddComponent<Image>();
    bg.sprite = std::string(sprites::kCircle);
    bg.color = {0, 0, 0, 0.5f};
    // A child of the dark circle with the same sprite, so the coloured sweep lies over its
    // backdrop. At 0.7 part of the backdrop stays uncovered, which makes the radial fill visible.
    SceneObject& fill = SceneObject::Create("Fill", &cooldown);
    auto& f = fill.AddComponent<Image>();
    f.sprite = std::string(sprites::kCircle);
    f.color = Color::Hex(0x7FD1FF);
    f.fillMethod = FillMethod::Radial360;
    f.fillAmount = 0.7f;

    // Sits on the canvas object but draws through the immediate-mode hook, with its own pixel
    // rectangle in place of a RectTransform.
    canvas.AddComponent<FrameTimeLabel>();
}

}  // namespace

// Creates new objects on each call and removes none, so a second call in the same scene would
// double everything.
void BuildShowcase() {
    BuildWorld();
    BuildEffects();
    BuildInterface();
}

}  // namespace app
