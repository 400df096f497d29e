#pragma once
// Small round scenes for the round tests: the round money, a coin spot in a bare cell, bodies
// that touch triggers, and a build list whose scene 2 records what the results screen got.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "maze/CellScript.h"
#include "platform/Platform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "round/InfoHolder.h"
#include "round/RoundMoney.h"

namespace round_testing {

using platform::SceneObject;
using platform::Vec2;

/// A dynamic body with a small circle, tagged and named as asked, at `at`.
inline SceneObject& MakeToucher(const std::string& name, const std::string& tag, Vec2 at) {
    auto& o = SceneObject::Create(name);
    o.tag = tag;
    o.transform().SetLocalPosition(at);
    o.AddComponent<platform::Rigidbody2D>();
    o.AddComponent<platform::CircleCollider2D>().SetRadius(0.25f);
    return o;
}

/// A trigger box at `at` (no body: it rides on a static one).
inline SceneObject& MakeTriggerArea(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
    auto& o = SceneObject::Create(name);
    o.transform().SetLocalPosition(at);
    auto& box = o.AddComponent<platform::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o;
}

class RoundTest : public testing_support::EngineTest {
protected:
    game::RoundMoney& MakeRoundMoney(uint32_t money = 0) {
        auto& rm = SceneObject::Create("RoundMoney").AddComponent<game::RoundMoney>();
        if (money) rm.ChangeMoney(static_cast<int32_t>(money));
        return rm;
    }

    /// Scene 0 and 2 record their loads; scene 1 is `game`, built by LoadGame().
    void UseScenes(std::function<void()> game) {
        platform::SceneManager::SetBuildList({
            {"Menu", [this] { loads.push_back(0); }},
            {"Game", std::move(game)},
            {"Results", [this] { loads.push_back(2); }},
        });
    }
    void LoadGame() { platform::SceneManager::LoadSceneImmediately(1); }

    /// The one InfoHolder left alive, or null.
    static game::InfoHolder* Holder() { return platform::FindObjectOfType<game::InfoHolder>(); }

    std::vector<int> loads;  ///< build indices of scenes 0 and 2, in load order
};

}  // namespace round_testing
