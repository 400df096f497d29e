/*
 * Takes a bot out of the round in two stages. OnEscape sets the flag first, so repeated calls
 * return early, then starts the fade; the routine lowers the alpha of sprite and name label frame
 * by frame and afterwards switches off what still lets the bot act.
 */
#include "bots/PlayerEscape.h"

#include "bots/Enemy.h"
#include "bots/EnemyAI.h"
#include "bots/EnemyDeath.h"
#include "bots/EnemyView.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"

namespace game {

void PlayerEscape::OnEscape() {
    // The exit may touch a fading bot again; one fade is all it gets.
    if (IsEscaped) return;
    IsEscaped = true;
    if (platform::EventLog::IsOpen()) {
        const auto* enemy = GetComponent<Enemy>();
        platform::EventLog::Write("botEscaped",
                                  {{"name", enemy ? enemy->NickName : sceneObject().name}});
    }
    StartRoutine(FadeOut(time));
}

platform::Routine PlayerEscape::FadeOut(float T) {
    platform::Ref<platform::SpriteRenderer> sprite = GetComponent<platform::SpriteRenderer>();
    platform::Ref<platform::Text> label;
    if (auto* enemy = GetComponent<Enemy>()) label = enemy->NickNameLabel;
    // Health and death go off before the first wait, so neither is left enabled while the bot
    // fades.
    if (auto* health = GetComponent<PlayerHealth>()) health->SetEnabled(false);
    if (auto* death = GetComponent<EnemyDeath>()) death->SetEnabled(false);
    float t = 0;
    // With T = 5, alpha is 0.75 at t = 1.25. A T of 0 or less skips the loop, so the division
    // never sees zero.
    while (t < T) {
        const float alpha = (T - t) / T;
        if (label) label->color = {1, 1, 1, alpha};
        if (sprite) sprite->color = {1, 1, 1, alpha};
        co_await platform::NextFrame{};
        t += platform::Time::deltaTime();
    }
    // Collider, AI, eyes and physics are left alone until the fade has run.
    if (auto* circle = GetComponent<platform::CircleCollider2D>()) circle->SetRadius(0);
    if (auto* ai = GetComponent<EnemyAI>()) ai->SetEnabled(false);
    if (auto* view = GetComponent<EnemyView>()) view->SetEnabled(false);
    if (auto* body = GetComponent<platform::Rigidbody2D>()) body->SetSimulated(false);
}

}  // namespace game
