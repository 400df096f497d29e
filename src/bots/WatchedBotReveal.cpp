/*
 * Compares the spectated bot with the one last revealed on each late update. On a change it first
 * gives the old bot its saved mask interactions back, then saves and lifts those of the new one. A
 * saved value counts only while its reference is set, so Restore clears the references and may run
 * again.
 */
#include "bots/WatchedBotReveal.h"

#include "bots/Enemy.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "player/CameraFollow.h"

namespace game {

using platform::SpriteMaskInteraction;

void WatchedBotReveal::LateUpdate() {
    platform::SceneObject* target = follow && follow->EnemyView ? follow->Enemy.get() : nullptr;
    // With no target this does not return, so Restore still runs.
    if (target == shown_.get() && target) return;
    Restore();
    if (!target) return;
    shown_ = target;
    if (auto* sprite = target->GetComponent<platform::SpriteRenderer>()) {
        sprite_ = sprite;
        spriteWas_ = sprite->maskInteraction;
        sprite->maskInteraction = SpriteMaskInteraction::None;
    }
    if (auto* enemy = target->GetComponent<Enemy>(); enemy && enemy->NickNameLabel) {
        label_ = enemy->NickNameLabel;
        labelWas_ = label_->maskInteraction;
        label_->maskInteraction = SpriteMaskInteraction::None;
    }
}

void WatchedBotReveal::OnDisable() {
    Restore();
}

void WatchedBotReveal::Restore() {
    if (sprite_) sprite_->maskInteraction = spriteWas_;
    if (label_) label_->maskInteraction = labelWas_;
    shown_ = nullptr;
    sprite_ = nullptr;
    label_ = nullptr;
}

}  // namespace game
