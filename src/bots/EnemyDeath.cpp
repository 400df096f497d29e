/*
 * Carries out a bot's death in a fixed order. The cause is looked up and the name reported while
 * the bot still stands in the scene, then the effect is detached, listeners are told, and the bot
 * is destroyed last.
 */
#include "bots/EnemyDeath.h"

#include "bots/Enemy.h"
#include "bots/EnemySpawner.h"
#include "bots/PlayerEscape.h"
#include "platform/Objects.h"
#include "platform/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tools/EventLog.h"
#include "scenes/WorldSound.h"

namespace game {

namespace {
constexpr int kTrapsLayer = 14;

// Health carries no cause; a trap is what touches the bot when one kills it, else the zone.
const char* DeathCause(const platform::SceneObject& bot) {
    const auto at = bot.transform().position().xy();
    return platform::Physics2D::OverlapCircle(at, 0.3f, 1u << kTrapsLayer) ? "trap" : "zone";
}
}  // namespace

void EnemyDeath::Death() {
    if (isDead_) return;
    if (auto* escape = GetComponent<PlayerEscape>(); escape && escape->IsEscaped) return;
    // Set before any sound, report or event goes out, so a second call arriving from one of them
    // returns at once.
    isDead_ = true;
    PlayIfSeen("botDeath", transform().position());
    const auto* enemy = GetComponent<Enemy>();
    // A bot without an Enemy component goes by its scene object's name.
    const std::string name = enemy ? enemy->NickName : sceneObject().name;
    if (platform::EventLog::IsOpen())
        platform::EventLog::Write("botDeath",
                                  {{"name", name}, {"cause", DeathCause(sceneObject())}});
    if (EnemySpawner) EnemySpawner->Died(name);
    if (platform::SceneObject* effect = ParticleSystem.get()) {
        // Taken off the bot first, so that destroying the bot does not take its child effect
        // along.
        effect->transform().SetParent(static_cast<platform::Transform*>(nullptr), true);
        if (auto* ps = effect->GetComponent<platform::ParticleSystem>()) ps->Play();
    }
    OnEnemyDeath.Invoke();
    platform::Destroy(sceneObject());
}

}  // namespace game
