#pragma once
// Small trap scenes: cells' inside areas, characters with health, and a saw or spikes built the
// way the cell template builds them, around cells of 2 units.
#include <string>

#include "EngineFixture.h"
#include "maze/PressurePlate.h"
#include "maze/Saw.h"
#include "maze/Spikes.h"
#include "platform/Platform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerHealth.h"

namespace trap_testing {

using platform::SceneObject;
using platform::Vec2;

inline constexpr int kInsideLayer = 12;
inline constexpr int kTrapsLayer = 14;
inline constexpr uint32_t kInsideMask = 1u << kInsideLayer;

class TrapTest : public testing_support::EngineTest {
protected:
    /// A cell's inside area: a trigger `size` square at `centre`.
    void InsideArea(Vec2 centre, float size = 1.6f) {
        SceneObject& o = SceneObject::Create("Inside");
        o.layer = kInsideLayer;
        o.transform().SetLocalPosition({centre.x, centre.y, 0});
        auto& box = o.AddComponent<platform::BoxCollider2D>();
        box.SetSize({size, size});
        box.SetTrigger(true);
    }

    /// A dynamic character body of radius 0.25, with health unless told otherwise.
    game::PlayerHealth* Body(Vec2 at, const std::string& tag = "Enemy", bool health = true,
                             const std::string& name = "Body") {
        SceneObject& o = SceneObject::Create(name);
        o.tag = tag;
        o.layer = tag == "Player" ? 9 : 10;
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<platform::Rigidbody2D>().SetFreezeRotation(true);
        o.AddComponent<platform::CircleCollider2D>().SetRadius(0.25f);
        return health ? &o.AddComponent<game::PlayerHealth>() : nullptr;
    }

    /// A saw for a vertical corridor whose first cell is centred on the origin: its pivot there,
    /// the saw half a unit to the left, blade radius 0.6.
    game::Saw& MakeSaw(float pivotRotation = 0) {
        SceneObject& pivot = SceneObject::Create("Saw");
        pivot.transform().SetLocalRotationZ(pivotRotation);
        SceneObject& obj = SceneObject::Create("SawTrap", &pivot);
        obj.layer = kTrapsLayer;
        obj.transform().SetLocalPosition({-0.5f, 0, 0});
        auto& blade = obj.AddComponent<platform::CircleCollider2D>();
        blade.SetRadius(0.6f);
        blade.SetTrigger(true);
        SceneObject& model = SceneObject::Create("SawModel", &obj);
        auto& saw = obj.AddComponent<game::Saw>();
        saw.collider = blade;
        saw.SawModel = model;
        saw.InsideTrapLayerMask = kInsideMask;
        return saw;
    }

    /// Spikes on the left wall of the cell centred on the origin, 1 x 1.6, pointing +x.
    game::Spikes& MakeSpikes() {
        SceneObject& pivot = SceneObject::Create("Spike");
        SceneObject& obj = SceneObject::Create("SpikeTrap", &pivot);
        obj.layer = kTrapsLayer;
        obj.transform().SetLocalPosition({-0.5f, 0, 0});
        obj.AddComponent<platform::SpriteRenderer>().sprite = "spike";
        auto& box = obj.AddComponent<platform::BoxCollider2D>();
        box.SetSize({1, 1.6f});
        box.SetTrigger(true);
        auto& spikes = obj.AddComponent<game::Spikes>();
        spikes.extentionTime = 0.2f;
        spikes.idleTime = 0.5f;
        spikes.returningTime = 0.3f;
        spikes.InsideTrapLayerMask = kInsideMask;
        return spikes;
    }

    static Vec2 Pos(const platform::Component& c) { return c.transform().position().xy(); }
};

}  // namespace trap_testing
