#pragma once
// The playable characters and the abilities they (and the bots) carry, from
// assets/content/characters.json.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Content.h"
#include "platform/Template.h"

namespace platform {
class SceneObject;
}

namespace game {

class PlayerAbility;

/// Which ability a character's PlayerAbility fires.
enum class AbilityKind { None, Dash, Freeze, Hypnotize };

/// "none", "dash", "freeze" or "hypnotize" at `key`; a ContentError names the key otherwise.
AbilityKind ReadAbilityKind(const platform::ContentFile& f, const std::string& key);

/// The abilities' settings, read once; Add builds one onto a character.
class AbilityContent {
public:
    /// Reads "abilities" of characters.json.
    static AbilityContent Load();
    /// Reads the abilities under `root` of `file`: characters.json's, or the bots' own values
    /// in bots.json, laid out the same way.
    explicit AbilityContent(const platform::ContentFile& file,
                            const std::string& root = "abilities");

    /// Adds the ability's components (and its spray) to `character` and wires
    /// `ability.OnButtonClicked` to it. None adds nothing.
    void Add(platform::SceneObject& character, PlayerAbility& ability, AbilityKind kind) const;

    /// The hypnotising wave.
    const platform::Template& waveTemplate() const { return wave_; }

private:
    struct Spray {
        float seconds, rate, lifetime, speed, spread, size;
        int burst;
        platform::Color color, endColor;
        uint32_t mask;
    };
    float dashImpulse_ = 2;
    float freezeDuration_ = 5, speedMultiplier_ = 0.3f;
    Spray spray_{};
    float waveInterval_ = 0.5f;
    platform::Template wave_;
};

/// The character templates, character 0 first. Each builds a character as the profile stores
/// it: tagged "Player", a dynamic body with frozen rotation, a circle collider sized for the
/// spawn scale, the sprite, steering, status, health, death with its explosion, the ability
/// and a switched-off "Point Light" child, and the view cone, switched off until the spawn.
std::vector<platform::Template> CharacterTemplates();
/// As above from the given content; throws a ContentError naming the key of a bad value.
std::vector<platform::Template> CharacterTemplates(const platform::ContentFile& characters);

}  // namespace game
