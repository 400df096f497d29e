#include "round/BonusBox.h"

#include "bots/Enemy.h"
#include "platform/Objects.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider2D.h"
#include "round/RoundMoney.h"

namespace game {

void BonusBox::OnTriggerStart(platform::Collider2D& other) {
    const platform::SceneObject& toucher = other.sceneObject();
    // Compared as signed 64-bit numbers: every round money and a negative cost fit.
    if (toucher.CompareTag("Player")) {
        auto* roundMoney = platform::FindObjectOfType<RoundMoney>();
        if (roundMoney && int64_t{roundMoney->Money()} >= int64_t{Cost}) {
            platform::Audio::Play("bonusBox");
            platform::Destroy(sceneObject());
        }
    }
    if (toucher.CompareTag("Enemy")) {
        auto* enemy = toucher.GetComponent<Enemy>();
        if (enemy && int64_t{enemy->Money()} >= int64_t{Cost}) platform::Destroy(sceneObject());
    }
}

}  // namespace game
