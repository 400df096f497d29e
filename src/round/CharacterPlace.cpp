/*
 * Dresses the results screen in a single pass at creation. The stored character is rebuilt first,
 * because both its look and the bonus are read from it. The outcome then settles the lights and
 * captions, and the money count is started last with the finished bonus. A missing profile,
 * character or renderer skips its own step and the rest still runs.
 */
#include "round/CharacterPlace.h"

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerHealth.h"
#include "profile/Data.h"
#include "round/EndGameMoneyManager.h"
#include "round/InfoHolder.h"

namespace game {
namespace {

void Show(const platform::Ref<platform::SceneObject>& obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

/// The profile's stored character copy, rebuilt from the chosen template; null without a profile.
platform::SceneObject* LoadStoredCharacter() {
    auto* data = platform::FindObjectOfType<Data>();
    if (!data) {
        platform::Log::Error("CharacterPlace: no profile object to take the character from");
        return nullptr;
    }
    data->LoadCharacter();
    // The first child of the profile object is taken as the copy, so nothing else may sit ahead of
    // it, and the list is read after LoadCharacter has run.
    const auto& children = data->sceneObject().children();
    return children.empty() ? nullptr : children.front().get();
}

}  // namespace

void CharacterPlace::OnCreate() {
    int32_t bonus = 0;
    if (platform::SceneObject* stored = LoadStoredCharacter()) {
        auto* own = GetComponent<platform::SpriteRenderer>();
        // The copy is switched off: look its parts up including inactive ones.
        auto* look = stored->GetComponentInChildren<platform::SpriteRenderer>(true);
        if (own && look) {
            own->sprite = look->sprite;
            own->color = look->color;
        }
        if (auto* health = stored->GetComponent<PlayerHealth>())
            bonus = health->MaxHealth;
        else
            platform::Log::Error("CharacterPlace: the character has no PlayerHealth; no bonus");
    }

    auto* outcome = platform::FindObjectOfType<InfoHolder>();
    const bool escaped = outcome && outcome->playerState == InfoHolder::PlayerTypes::Escaped;
    const platform::Color lit = escaped ? EscapedColor : DiedColor;
    if (light1) light1->color = lit;
    if (light2) light2->color = lit;
    Show(EscapedText, escaped);
    Show(DiedText, !escaped);
    Show(Cross, !escaped);

    // Called with a bonus of 0 as well: Setup starts the routine that finally leaves this screen.
    if (EndGameMoneyManager) EndGameMoneyManager->Setup(bonus);
}

}  // namespace game
