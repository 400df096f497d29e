/*
 * Builds the playable characters, and the abilities that bots use too. Settings are read and
 * checked into value structs, then captured by value in one template per character, and components
 * appear only when a template is instantiated. AbilityContent keeps the values of the three
 * abilities and a ready wave template; its Add puts one ability on an object and hangs it on the
 * click event of that object's PlayerAbility. Values that fail a check throw ContentError, naming
 * the file and the key.
 */
#include "content/Characters.h"

#include <string>

#include "content/MazeContent.h"
#include "content/ViewConeContent.h"
#include "platform/SceneObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "player/FreezeParticleSystem.h"
#include "player/HypnotazingWave.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerDash.h"
#include "player/PlayerDeadExplosion.h"
#include "player/PlayerDeath.h"
#include "player/PlayerFreeze.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHypnotize.h"
#include "player/PlayerNewbee.h"
#include "player/PlayerSkin.h"
#include "player/PlayerStatus.h"

namespace game {
namespace {

using platform::Color;
using platform::ContentError;
using platform::ContentFile;
using platform::SceneObject;

// Sets one bit per listed layer: {0, 3} gives 9, and a repeated layer changes nothing. The range
// is checked first because shifting by a negative number or by 32 and more is undefined.
uint32_t ReadLayerMask(const ContentFile& f, const std::string& key) {
    uint32_t mask = 0;
    for (int layer : f.Get<std::vector<int>>(key)) {
        if (layer < 0 || layer > 31)
            throw ContentError(f.name() + ": key '" + key + "' holds " + std::to_string(layer) +
                               ", expected layers 0..31");
        mask |= 1u << layer;
    }
    return mask;
}

// Written as a negated comparison so that NaN fails as well; a test for v <= 0 would let it
// through.
float ReadPositive(const ContentFile& f, const std::string& key) {
    const float v = f.Get<float>(key);
    if (!(v > 0)) throw ContentError(f.name() + ": key '" + key + "' must be above 0");
    return v;
}

/// One entry of "characters", with the shared body values.
struct CharacterValues {
    std::string name, sprite;
    Color color;
    int maxHealth = 30;
    float forceApplied = 1, dragRate = 1, mass = 1;
    bool joystick = true, newbee = false;
    AbilityKind ability = AbilityKind::None;
    float abilityCooldown = 10;
};

// Values common to all characters, read once and copied into each character's template.
struct Shared {
    float radius = 0.5f, spriteSize = 1, scale = 0.1f;
    std::string sortingLayer;
    Color lightColor;
    float lightIntensity = 1, lightInner = 0, lightOuter = 3;
    uint32_t lightShadows = 0;
    int boomCount = 0;
    float boomLifetime = 1, boomSpeed = 1, boomSize = 0.1f, boomEndSize = 1, boomDrag = 0;
};

// Reads one character from an entry wrapped as a file of its own, so keys are relative to the
// entry. Only "mass" and "newbee" may be left out.
CharacterValues ReadCharacter(const ContentFile& e, float defaultMass) {
    CharacterValues c;
    c.name = e.Get<std::string>("name");
    c.sprite = e.Get<std::string>("sprite");
    c.color = ReadColor(e, "color");
    c.maxHealth = e.Get<int>("maxHealth");
    if (c.maxHealth <= 0) throw ContentError(e.name() + ": key 'maxHealth' must be above 0");
    c.forceApplied = ReadPositive(e, "forceApplied");
    c.dragRate = e.Get<float>("dragRate");
    // 1 keeps all velocity; 0 would stop the body dead every step and never let it move.
    if (!(c.dragRate >= 0.0001f && c.dragRate <= 1))
        throw ContentError(e.name() + ": key 'dragRate' is " + std::to_string(c.dragRate) +
                           ", expected 0.0001 to 1");
    // An entry's own mass wins over the body's shared one, and must be above 0 like it.
    c.mass = e.Has("mass") ? ReadPositive(e, "mass") : defaultMass;
    c.joystick = e.Get<bool>("joystick");
    c.newbee = e.Get<bool>("newbee", false);
    c.ability = ReadAbilityKind(e, "ability");
    c.abilityCooldown = e.Get<float>("abilityCooldown");
    // 0 is allowed and means no wait between uses.
    if (c.abilityCooldown < 0)
        throw ContentError(e.name() + ": key 'abilityCooldown' must not be negative");
    return c;
}

// Sizes, the scale and the lifetime must be above 0, or there would be nothing to collide with or
// to see. Light values, speeds, the end size and drag are taken as they come.
Shared ReadShared(const ContentFile& f) {
    Shared s;
    s.radius = ReadPositive(f, "body/colliderRadius");
    s.spriteSize = ReadPositive(f, "body/spriteSize");
    s.scale = ReadPositive(f, "body/scale");
    s.sortingLayer = f.Get<std::string>("body/sortingLayer");
    s.lightColor = ReadColor(f, "pointLight/color");
    s.lightIntensity = f.Get<float>("pointLight/intensity");
    s.lightInner = f.Get<float>("pointLight/innerRadius");
    s.lightOuter = f.Get<float>("pointLight/outerRadius");
    s.lightShadows = ReadLayerMask(f, "pointLight/shadowLayers");
    s.boomCount = f.Get<int>("explosion/count");
    s.boomLifetime = ReadPositive(f, "explosion/lifetime");
    s.boomSpeed = f.Get<float>("explosion/speed");
    s.boomSize = ReadPositive(f, "explosion/size");
    s.boomEndSize = f.Get<float>("explosion/endSizeFactor");
    s.boomDrag = f.Get<float>("explosion/drag");
    return s;
}

void AddPointLight(SceneObject& root, const Shared& s) {
    SceneObject& o = SceneObject::Create("Point Light", &root);
    auto& light = o.AddComponent<platform::Light2D>();
    light.color = s.lightColor;
    light.intensity = s.lightIntensity;
    light.innerRadius = s.lightInner;
    light.outerRadius = s.lightOuter;
    light.shadowMask = s.lightShadows;
    o.SetActive(false);  // the spawn switches it on
}

/// A burst of the character's colour, hung on the death event: a death refused by
/// invulnerability shows nothing.
void AddExplosion(SceneObject& root, PlayerDeath& death, const Shared& s, Color color) {
    SceneObject& o = SceneObject::Create("Explosion", &root);
    auto& particles = o.AddComponent<platform::ParticleSystem>();
    particles.playOnEnable = false;
    particles.looping = false;
    particles.duration = s.boomLifetime;
    // With a rate of 0 and no looping, each play gives just the burst.
    particles.rateOverTime = 0;
    particles.burstCount = s.boomCount;
    // The cap equals the burst, so the whole of it fits; a change to one needs the same change to
    // the other.
    particles.maxParticles = s.boomCount;
    particles.startLifetime = s.boomLifetime;
    particles.startSpeed = s.boomSpeed;
    particles.startSize = s.boomSize;
    particles.endSizeFactor = s.boomEndSize;
    particles.spread = 180;
    particles.drag = s.boomDrag;
    particles.startColor = color;
    // Only alpha differs from the start colour, so the burst fades without changing hue.
    particles.endColor = {color.r, color.g, color.b, 0};
    particles.sortingLayer = "Effects";
    auto& explosion = o.AddComponent<PlayerDeadExplosion>();
    death.m_OnPlayerDeath.AddListener(explosion,
                                      [&explosion] { explosion.OnPlayerDeath_Explosion(); });
}

// Runs for each character made from a template. Controls come before the status that refers to
// them, PlayerDeath before the explosion that listens to it, and PlayerAbility before the ability
// that hangs on its event.
void BuildCharacter(SceneObject& root, const CharacterValues& c, const Shared& s,
                    const AbilityContent& abilities, const ContentFile& viewcone) {
    root.tag = "Player";
    root.layer = 9;
    // The collider radius and sprite size below are local and shrink with this scale: at 0.1 a
    // radius of 0.5 is 0.05 in the world. Changing the scale therefore changes the body's reach as
    // well as its look.
    root.transform().SetLocalScale({s.scale, s.scale, 1});

    auto& rb = root.AddComponent<platform::Rigidbody2D>();
    rb.SetMass(c.mass);
    // Keeps bumps against walls from spinning the body.
    rb.SetFreezeRotation(true);
    root.AddComponent<platform::CircleCollider2D>().SetRadius(s.radius);
    auto& sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = c.sprite;
    sprite.color = c.color;
    sprite.size = {s.spriteSize, s.spriteSize};
    sprite.sortingLayer = s.sortingLayer;

    auto& controls = root.AddComponent<PlayerControls>();
    controls.ForceApplied = c.forceApplied;
    controls.dragRate = c.dragRate;
    controls.m_JoystickControl = c.joystick;
    auto& status = root.AddComponent<PlayerStatus>();
    status.IsPlayer = true;
    status.PlayerControls = controls;
    auto& health = root.AddComponent<PlayerHealth>();
    health.MaxHealth = c.maxHealth;
    auto& death = root.AddComponent<PlayerDeath>();
    // First link of the death chain: health reaching its end calls Death here, and PlayerDeath's
    // own event then sets off the explosion. Hanging the explosion on health directly would show
    // it for refused deaths too.
    health.OnDeath.AddListener(death, [&death] { death.Death(); });
    root.AddComponent<PlayerSkin>();
    if (c.newbee) root.AddComponent<PlayerNewbee>();

    auto& ability = root.AddComponent<PlayerAbility>();
    ability.abilityCooldown = c.abilityCooldown;
    // Goes together with Add below, which attaches nothing for None: without an ability the flag
    // is false and the click event gets no listener from here.
    ability.hasAbility = c.ability != AbilityKind::None;
    abilities.Add(root, ability, c.ability);

    AddExplosion(root, death, s, c.color);
    AddPointLight(root, s);
    AddViewCone(root, viewcone);
}

}  // namespace

// The match is exact and case matters, so "Dash" is refused. No ability has to be written out as
// "none".
AbilityKind ReadAbilityKind(const ContentFile& f, const std::string& key) {
    const std::string kind = f.Get<std::string>(key);
    if (kind == "none") return AbilityKind::None;
    if (kind == "dash") return AbilityKind::Dash;
    if (kind == "freeze") return AbilityKind::Freeze;
    if (kind == "hypnotize") return AbilityKind::Hypnotize;
    throw ContentError(f.name() + ": key '" + key + "' is \"" + kind +
                       "\", expected \"none\", \"dash\", \"freeze\" or \"hypnotize\"");
}

AbilityContent AbilityContent::Load() {
    return AbilityContent(ContentFile::Load("characters"));
}

// The root is a path prefix, which lets files of different content share one layout: with
// "abilities" the first key is "abilities/dash/impulse". All three abilities are read, so a bad
// value in one stops the load even if no character uses it.
AbilityContent::AbilityContent(const ContentFile& f, const std::string& root) {
    dashImpulse_ = f.Get<float>(root + "/dash/impulse");
    freezeDuration_ = f.Get<float>(root + "/freeze/duration");
    speedMultiplier_ = f.Get<float>(root + "/freeze/speedMultiplier");
    // The end of a freeze divides by it.
    if (!(speedMultiplier_ > 0 && speedMultiplier_ <= 1))
        throw ContentError(f.name() + ": key '" + root +
                           "/freeze/speedMultiplier' must be above 0 and at most 1");
    const std::string sp = root + "/freeze/spray/";
    spray_.seconds = ReadPositive(f, sp + "seconds");
    spray_.rate = f.Get<float>(sp + "rate");
    spray_.burst = f.Get<int>(sp + "burst");
    spray_.lifetime = ReadPositive(f, sp + "lifetime");
    spray_.speed = f.Get<float>(sp + "speed");
    spray_.spread = f.Get<float>(sp + "spread");
    spray_.size = ReadPositive(f, sp + "size");
    spray_.color = ReadColor(f, sp + "color");
    spray_.endColor = ReadColor(f, sp + "endColor");
    spray_.mask = ReadLayerMask(f, sp + "collisionLayers");

    waveInterval_ = f.Get<float>(root + "/hypnotize/interval");
    const std::string w = root + "/hypnotize/wave/";
    // The wave's values are read into locals, not members, because the lambda below copies what it
    // captures. Using a member there would capture this object's pointer instead, and the template
    // may outlive the object.
    const int layer = f.Get<int>(w + "layer");
    const std::string sprite = f.Get<std::string>(w + "sprite");
    const Color color = ReadColor(f, w + "color");
    const std::string sortingLayer = f.Get<std::string>(w + "sortingLayer");
    const float radius = ReadPositive(f, w + "radius");
    const float startScale = f.Get<float>(w + "startScale");
    const float targetScale = f.Get<float>(w + "targetScale");
    const float speed = f.Get<float>(w + "speed");
    const float hypnotizeTime = f.Get<float>(w + "hypnotizeTime");
    const uint32_t mask = ReadLayerMask(f, w + "obstacleLayers");
    // A bot's waves would give it away through walls: they can be kept to the player's view.
    const bool onlyInView = f.Get<bool>(w + "onlyInView", false);
    wave_ = platform::Template("Wave", [=](SceneObject& root) {
        root.layer = layer;
        auto& rb = root.AddComponent<platform::Rigidbody2D>();
        rb.SetFreezeRotation(true);
        auto& collider = root.AddComponent<platform::CircleCollider2D>();
        collider.SetRadius(radius);
        // A trigger reports overlaps without pushing, so a wave passes through bodies instead of
        // shoving them.
        collider.SetTrigger(true);
        auto& look = root.AddComponent<platform::SpriteRenderer>();
        look.sprite = sprite;
        look.color = color;
        // Twice the radius makes the picture as wide as the collider: 0.5 gives 1 by 1. Both sit
        // on the same object, so they stay matched as its scale changes.
        look.size = {2 * radius, 2 * radius};
        look.sortingLayer = sortingLayer;
        if (onlyInView) look.maskInteraction = platform::SpriteMaskInteraction::VisibleInsideMask;
        auto& wave = root.AddComponent<HypnotazingWave>();
        wave.startScale = {startScale, startScale, 1};
        wave.targetScale = {targetScale, targetScale, 1};
        wave.Speed = speed;
        wave.HypnotizeTime = hypnotizeTime;
        wave.ObstaclesLayerMask = mask;
    });
}

// The root must already carry the PlayerAbility passed in, since the listeners hold plain
// references to components on that same object. The cooldown is left to the caller.
void AbilityContent::Add(SceneObject& root, PlayerAbility& ability, AbilityKind kind) const {
    switch (kind) {
        case AbilityKind::None:
            return;
        case AbilityKind::Dash: {
            auto& dash = root.AddComponent<PlayerDash>();
            dash.DashImpulse = dashImpulse_;
            ability.OnButtonClicked.AddListener(dash, [&dash] { dash.Dash(); });
            return;
        }
        case AbilityKind::Freeze: {
            auto& freeze = root.AddComponent<PlayerFreeze>();
            freeze.FreezeDuration = freezeDuration_;
            freeze.SpeedMultiplier = speedMultiplier_;
            ability.OnButtonClicked.AddListener(freeze, [&freeze] { freeze.Freeze(); });
            // The spray is a child with a particle system of its own, idle until played.
            SceneObject& o = SceneObject::Create("Freeze Spray", &root);
            auto& particles = o.AddComponent<platform::ParticleSystem>();
            particles.playOnEnable = false;
            particles.looping = false;
            particles.duration = spray_.seconds;
            particles.rateOverTime = spray_.rate;
            particles.burstCount = spray_.burst;
            particles.startLifetime = spray_.lifetime;
            particles.startSpeed = spray_.speed;
            particles.spread = spray_.spread;
            particles.startSize = spray_.size;
            particles.startColor = spray_.color;
            particles.endColor = spray_.endColor;
            // Walls and characters only: triggers of cells, coins or the zone would end the
            // spray at the first cell edge.
            particles.collides = true;
            particles.collisionMask = spray_.mask;
            particles.sortingLayer = "Effects";
            auto& hits = o.AddComponent<FreezeParticleSystem>();
            // The hit handler sits on the child beside the particles, so the owner and its
            // PlayerFreeze have to be handed to it.
            hits.parent = root;
            hits.PlayerFreeze = freeze;
            // Last link of the chain: a click calls Freeze, and its OnFreezeAbility event plays
            // the spray. The particles start from that event, not from the click itself.
            freeze.OnFreezeAbility.AddListener(particles, [&particles] { particles.Play(); });
            return;
        }
        case AbilityKind::Hypnotize: {
            auto& hypnotize = root.AddComponent<PlayerHypnotize>();
            // No wave is made here; the component gets the template and the interval.
            hypnotize.wawesTemplate = wave_;
            hypnotize.wawesInterval = waveInterval_;
            ability.OnButtonClicked.AddListener(hypnotize, [&hypnotize] { hypnotize.Hypnotize(); });
            return;
        }
    }
}

std::vector<platform::Template> CharacterTemplates() {
    return CharacterTemplates(ContentFile::Load("characters"));
}

// The shared values, abilities and view cone are read once for the whole list. Templates come out
// in list order, so a character's position in the file is its index in the result.
std::vector<platform::Template> CharacterTemplates(const ContentFile& file) {
    const Shared shared = ReadShared(file);
    const float mass = ReadPositive(file, "body/mass");
    const AbilityContent abilities(file);
    const ContentFile viewcone = ContentFile::Load("viewcone");
    const auto& list = file.At("characters");
    // An empty list is refused along with a wrong type, so the result has at least one character.
    if (!list.is_array() || list.empty())
        throw ContentError(file.name() + ": key 'characters' expected a list of characters");
    std::vector<platform::Template> out;
    for (size_t i = 0; i < list.size(); ++i) {
        // ContentFile paths walk objects only: read the entry through a file of its own.
        const auto entry =
            ContentFile::FromJson(file.name() + " characters/" + std::to_string(i), list[i]);
        const CharacterValues values = ReadCharacter(entry, mass);
        // Everything is captured by copy, so the templates do not depend on the file or on these
        // locals once this returns.
        out.emplace_back(values.name, [values, shared, abilities, viewcone](SceneObject& root) {
            BuildCharacter(root, values, shared, abilities, viewcone);
        });
    }
    return out;
}

}  // namespace game
