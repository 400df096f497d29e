/*
 * Turns the bots' content file into racers in a level. Settings are read and checked into plain
 * structs, the structs are captured by value in templates, and a bot's components are built only
 * when its template is instantiated. JoinBots then wires the level: the spawner gets the
 * templates, the loading list reports to the maze activator, and the activator's finished event
 * spawns the bots and hides the list. Values that fail a check throw ContentError while reading,
 * before a bot is spawned.
 */
#include "content/Bots.h"

#include <map>
#include <memory>

#include "bots/AnnouncerUI.h"
#include "bots/Enemy.h"
#include "bots/EnemyCharactersContainer.h"
#include "bots/EnemyDeath.h"
#include "bots/EnemyDestinationSetter.h"
#include "bots/EnemySpawner.h"
#include "bots/EnemyView.h"
#include "bots/LoadingPlayerList.h"
#include "bots/NickNamesContainer.h"
#include "bots/PlayerEscape.h"
#include "content/Characters.h"
#include "content/LevelContent.h"
#include "content/MazeContent.h"
#include "maze/MazeActivator.h"
#include "maze/MazeGenerator.h"
#include "platform/Objects.h"
#include "platform/pathfinding/AIDestinationSetter.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/FreezeParticleSystem.h"
#include "player/HypnotazingWave.h"
#include "player/PlayerAbility.h"
#include "player/PlayerDash.h"
#include "player/PlayerFreeze.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHypnotize.h"
#include "player/PlayerStatus.h"
#include "round/Exit.h"
#include "scenes/RotateCounter.h"

namespace game {
namespace {

using platform::ContentError;
using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;

constexpr int kMostBots = 27;  // the loading list names 27 racers

// Folds layer numbers into a bit mask, one bit per layer: {0, 9} gives 0x201. Numbers wrap modulo
// 32, which keeps the shift defined, so 33 sets bit 1. An empty list gives 0.
uint32_t Mask(const ContentFile& f, const std::string& key) {
    uint32_t mask = 0;
    for (int layer : f.Get<std::vector<int>>(key))
        mask |= 1u << (static_cast<unsigned>(layer) % 32u);
    return mask;
}

// Wraps one JSON node as a file of its own, so that an array element can be read by key. The name
// joins file and key, which lets an error inside the element still point at its place.
ContentFile Entry(const ContentFile& f, const std::string& key, const nlohmann::json& node) {
    return ContentFile::FromJson(f.name() + " " + key, node);
}

/// Everything a bot template needs, read once.
struct BotLook {
    int layer = 10;
    float radius = 0.25f, spriteSize = 0.5f;
    std::string sprite, sortingLayer;
    std::vector<platform::Color> colors;
    int maxHealth = 30;
    float escapeTime = 5;
    float labelFontSize = 26;
    Vec2 labelOffset;
    platform::Color labelColor;
    uint32_t visionMask = 0, collectMask = 0;
    float visionDistance = 1, useAbilityRadius = 1, normalSpeed = 1;
    float endReached = 0.1f, slowdown = 0.3f, pickNext = 0.3f, rotationSpeed = 600,
          maxAcceleration = 20, repathRate = 0.5f;
    int deathBurst = 20;
    float deathLifetime = 0.5f, deathSpeed = 2, deathSize = 0.1f;
    platform::Color deathColor;
};

BotLook ReadBotLook(const ContentFile& f) {
    BotLook b;
    b.layer = f.Get<int>("bot/layer");
    b.radius = f.Get<float>("bot/radius");
    b.sprite = f.Get<std::string>("bot/sprite");
    b.spriteSize = f.Get<float>("bot/spriteSize");
    b.sortingLayer = f.Get<std::string>("bot/sortingLayer");
    const auto& colors = f.At("bot/colors");
    for (size_t i = 0; i < colors.size(); ++i) {
        const std::string k = "bot/colors/" + std::to_string(i);
        // ReadColor looks its value up by key, so the bare array element is first put into a small
        // object under "color".
        b.colors.push_back(ReadColor(Entry(f, k, {{"color", colors[i]}}), "color"));
    }
    // BuildBot picks a colour by index modulo the list's size, so an empty list would divide by
    // zero there.
    if (b.colors.empty()) throw ContentError(f.name() + ": key 'bot/colors' needs a colour");
    b.maxHealth = f.Get<int>("bot/maxHealth");
    b.escapeTime = f.Get<float>("bot/escapeTime");
    b.labelFontSize = f.Get<float>("bot/label/fontSize");
    b.labelOffset = ReadVec2(f, "bot/label/offset");
    b.labelColor = ReadColor(f, "bot/label/color");
    b.visionDistance = f.Get<float>("bot/vision/distance");
    b.visionMask = Mask(f, "bot/vision/layers");
    b.useAbilityRadius = f.Get<float>("bot/brain/useAbilityRadius");
    b.normalSpeed = f.Get<float>("bot/brain/normalSpeed");
    b.collectMask = Mask(f, "bot/brain/collectLayers");
    // The test is on the finished mask, so 32, which wraps to bit 0, is refused just as 0 is.
    if (b.collectMask & 1u)
        throw ContentError(f.name() +
                           ": key 'bot/brain/collectLayers' must leave out layer 0, "
                           "where claimed coins go");
    // The bound is strict: with a radius of 1.5 a distance of 3 is refused and 3.1 passes.
    if (b.visionDistance <= 2 * b.useAbilityRadius)
        throw ContentError(f.name() +
                           ": key 'bot/vision/distance' must be well above "
                           "'bot/brain/useAbilityRadius', or no bot ever chases");
    b.endReached = f.Get<float>("bot/agent/endReachedDistance");
    // The agent counts its path as done this far from the target. With a larger value it could
    // halt before the brain takes it as arrived.
    if (b.endReached >= 0.2f)
        throw ContentError(f.name() +
                           ": key 'bot/agent/endReachedDistance' must be below 0.2, "
                           "the brain's arrival distance");
    b.slowdown = f.Get<float>("bot/agent/slowdownDistance");
    b.pickNext = f.Get<float>("bot/agent/pickNextWaypointDist");
    b.rotationSpeed = f.Get<float>("bot/agent/rotationSpeed");
    b.maxAcceleration = f.Get<float>("bot/agent/maxAcceleration");
    b.repathRate = f.Get<float>("bot/agent/repathRate");
    b.deathBurst = f.Get<int>("bot/deathEffect/burst");
    b.deathLifetime = f.Get<float>("bot/deathEffect/lifetime");
    b.deathSpeed = f.Get<float>("bot/deathEffect/speed");
    b.deathSize = f.Get<float>("bot/deathEffect/size");
    b.deathColor = ReadColor(f, "bot/deathEffect/color");
    return b;
}

/// A bot's ability: one of the player's, built by the same code, with the bots' own values
/// (bots.json "abilities", laid out as characters.json's) and a cooldown per kind.
struct BotAbility {
    std::string kind;
    AbilityKind type = AbilityKind::None;
    float cooldown = 10;
    std::shared_ptr<const AbilityContent> content;
};

// Maps the name to its kind first, so an unknown name is refused before it becomes part of a key.
// "none" is refused too: a bot always has one of the three.
BotAbility ReadBotAbility(const ContentFile& f, const std::string& kind) {
    BotAbility a;
    a.kind = kind;
    if (kind == "dash")
        a.type = AbilityKind::Dash;
    else if (kind == "freeze")
        a.type = AbilityKind::Freeze;
    else if (kind == "hypnotize")
        a.type = AbilityKind::Hypnotize;
    else
        throw ContentError(f.name() + ": ability \"" + kind +
                           "\" is unknown, expected \"dash\", \"freeze\" or \"hypnotize\"");
    a.cooldown = f.Get<float>("abilities/" + kind + "/cooldown");
    // Reads the settings of all three abilities, not just this kind's. Each template's closure
    // copies the BotAbility, and the shared pointer keeps those copies on one immutable content.
    a.content = std::make_shared<const AbilityContent>(f, "abilities");
    return a;
}

// The cooldown is set here because AbilityContent carries none. Add then attaches the component of
// this one kind and hangs it on the ability's click event.
void AddAbility(SceneObject& root, PlayerAbility& ability, const BotAbility& a) {
    ability.abilityCooldown = a.cooldown;
    a.content->Add(root, ability, a.type);
}

// Built idle: it neither plays on enable nor loops, and its rate is 0, so one play gives a single
// burst. The duration equals the particle lifetime.
SceneObject& DeathEffect(SceneObject& root, const BotLook& b) {
    SceneObject& effect = SceneObject::Create("Death Effect", &root);
    auto& ps = effect.AddComponent<platform::ParticleSystem>();
    ps.playOnEnable = false;
    ps.looping = false;
    ps.rateOverTime = 0;
    ps.burstCount = b.deathBurst;
    ps.duration = b.deathLifetime;
    ps.startLifetime = b.deathLifetime;
    ps.startSpeed = b.deathSpeed;
    ps.startSize = b.deathSize;
    ps.spread = 180;
    ps.startColor = b.deathColor;
    // Same colour with alpha 0, so the particles fade out without changing hue.
    ps.endColor = {b.deathColor.r, b.deathColor.g, b.deathColor.b, 0};
    ps.sortingLayer = "Effects";
    return effect;
}

// Runs once for each bot made from a template. A component is added before those that refer to it:
// the marker and agent before the setters and the status, the label before Enemy, and the view,
// setter and ability before EnemyAI. Keep that order when adding parts, since the references are
// assigned on the spot.
void BuildBot(SceneObject& root, const BotLook& b, const BotAbility& a,
              EnemyAI::Behaviors behaviour, int index) {
    root.tag = "Enemy";
    root.layer = b.layer;
    auto& body = root.AddComponent<platform::Rigidbody2D>();
    // Collisions must not spin the body; turning is left to the path agent, whose rotation is
    // switched on below.
    body.SetFreezeRotation(true);
    root.AddComponent<platform::CircleCollider2D>().SetRadius(b.radius);
    auto& sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = b.sprite;
    sprite.size = {b.spriteSize, b.spriteSize};
    sprite.sortingLayer = b.sortingLayer;
    // Colours repeat once the list runs out: with 4 colours, index 5 takes colour 1.
    sprite.color = b.colors[static_cast<size_t>(index) % b.colors.size()];
    // Seen only where the player's view cone reaches.
    sprite.maskInteraction = platform::SpriteMaskInteraction::VisibleInsideMask;

    // Both destination setters hold this one marker. The path finding one follows it, so placing
    // the marker is what steers the bot.
    SceneObject& marker = SceneObject::Create("Target", &root);
    auto& agent = root.AddComponent<platform::pathfinding::AIPath>();
    // The same value goes to EnemyAI as NormalSpeed below, so the agent and the brain start out
    // agreeing on the speed.
    agent.maxSpeed = b.normalSpeed;
    agent.endReachedDistance = b.endReached;
    agent.slowdownDistance = b.slowdown;
    agent.pickNextWaypointDist = b.pickNext;
    agent.rotationSpeed = b.rotationSpeed;
    agent.maxAcceleration = b.maxAcceleration;
    agent.repathRate = b.repathRate;
    agent.enableRotation = true;  // the fan of rays looks where the bot goes
    root.AddComponent<platform::pathfinding::AIDestinationSetter>().target = marker;
    auto& setter = root.AddComponent<EnemyDestinationSetter>();
    setter.target = marker;

    // Bots use the player's own status, health and ability components. The flag tells them apart,
    // and a bot's status is given a path agent where the player's is given PlayerControls.
    auto& status = root.AddComponent<PlayerStatus>();
    status.agent = agent;
    status.IsPlayer = false;
    auto& health = root.AddComponent<PlayerHealth>();
    health.MaxHealth = b.maxHealth;
    auto& escape = root.AddComponent<PlayerEscape>();
    escape.time = b.escapeTime;
    // The lambda holds a plain reference. Event and listener sit on the same bot, so the reference
    // lasts as long as the bot's components do; the death listener below relies on the same thing.
    status.OnPlayerEscape.AddListener(escape, [&escape] { escape.OnEscape(); });
    auto& death = root.AddComponent<EnemyDeath>();
    death.ParticleSystem = DeathEffect(root, b);
    health.OnDeath.AddListener(death, [&death] { death.Death(); });

    auto& ability = root.AddComponent<PlayerAbility>();
    AddAbility(root, ability, a);

    SceneObject& labelObj = SceneObject::Create("NickName", &root);
    auto& label = labelObj.AddComponent<platform::Text>();
    label.fontSize = b.labelFontSize;
    label.color = b.labelColor;
    label.bold = true;
    label.maskInteraction = platform::SpriteMaskInteraction::VisibleInsideMask;
    // The anchor undoes the label's offset: {0, 0.55} gives {0, -0.55}, which leads from the label
    // back to the bot. Without it a name could show while its bot is hidden, or the reverse.
    label.maskAnchor = -b.labelOffset;  // the bot itself must be in view
    labelObj.AddComponent<RotateCounter>().offset = b.labelOffset;
    root.AddComponent<Enemy>().NickNameLabel = label;

    auto& view = root.AddComponent<EnemyView>();
    view.ObjectsLayerMask = b.visionMask;
    view.distance = b.visionDistance;
    auto& ai = root.AddComponent<EnemyAI>();
    ai.view = view;
    ai.agent = agent;
    ai.EnemyDestinationSetter = setter;
    ai.PlayerAbility = ability;
    ai.CollectObjectsLayerMask = b.collectMask;
    ai.NormalSpeed = b.normalSpeed;
    ai.EnemyBehavior = behaviour;
    ai.useAbilityRadius = b.useAbilityRadius;
    ai.abilityName = a.kind;
}

}  // namespace

// Picks one difficulty's list, then checks its entries one by one, so a bad entry is reported with
// its index. Entries of other difficulties are not looked into; only their keys must be numbers.
std::vector<RosterEntry> ReadRoster(const ContentFile& f, int difficulty) {
    const auto& all = f.At("roster");
    if (!all.is_object() || all.empty())
        throw ContentError(f.name() + ": key 'roster' expected an object of difficulties");
    // JSON keys are text, and as text "10" sorts before "2". Keying the map by number gives the
    // right order, while the value keeps the key as written for the lookup below.
    std::map<int, std::string> byDifficulty;
    for (auto it = all.begin(); it != all.end(); ++it) {
        try {
            byDifficulty[std::stoi(it.key())] = it.key();
        } catch (const std::exception&) {
            throw ContentError(f.name() + ": key 'roster/" + it.key() + "' is not a difficulty");
        }
    }
    // Finds the first difficulty above the wanted one; the entry before it is the answer. With 1,
    // 3 and 5 listed, 4 stops at 5 and steps back to 3, and 9 runs to the end and steps back to 5.
    // For 0 there is nothing before the first entry, so it throws.
    auto it = byDifficulty.upper_bound(difficulty);
    if (it == byDifficulty.begin())
        throw ContentError(f.name() + ": key 'roster' has no entry for difficulty " +
                           std::to_string(difficulty));
    // The path uses the key's own text, so one written as "03" is still found.
    const std::string key = "roster/" + std::prev(it)->second;
    std::vector<RosterEntry> out;
    int total = 0;
    const auto& list = f.At(key);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string k = key + "/" + std::to_string(i);
        ContentFile e = Entry(f, k, list[i]);
        RosterEntry r;
        const auto behaviour = e.Get<std::string>("behaviour");
        if (!EnemyAI::ParseBehavior(behaviour, r.behaviour))
            throw ContentError(f.name() + ": key '" + k + "/behaviour' is \"" + behaviour +
                               "\", expected \"Agressive\", \"Ignore\" or \"Runner\"");
        r.ability = e.Get<std::string>("ability");
        ReadBotAbility(f, r.ability);  // an unknown one fails here, naming the file
        r.count = e.Get<int>("count");
        // A count of 0 is allowed and gives no bots, though the entry's behaviour and ability must
        // still be valid.
        if (r.count < 0) throw ContentError(f.name() + ": key '" + k + "/count' is negative");
        total += r.count;
        out.push_back(r);
    }
    // The limit holds for the sum over the entries: 20 and 8 make 28 and are refused, though each
    // alone would pass.
    if (total > kMostBots)
        throw ContentError(f.name() + ": key '" + key + "' has " + std::to_string(total) +
                           " bots; the loading list names at most 27");
    return out;
}

// The template captures its values by copy, so it stays usable after the content file is gone.
platform::Template MakeBotTemplate(const ContentFile& f, EnemyAI::Behaviors behaviour,
                                   const std::string& ability, int index) {
    const BotLook look = ReadBotLook(f);
    const BotAbility a = ReadBotAbility(f, ability);
    return platform::Template("Bot", [look, a, behaviour, index](SceneObject& root) {
        BuildBot(root, look, a, behaviour, index);
    });
}

std::vector<platform::Template> BotTemplates(const ContentFile& f, int difficulty) {
    const BotLook look = ReadBotLook(f);
    std::vector<platform::Template> out;
    // Runs on across roster entries rather than restarting: entries of 2 and 3 bots get 0, 1 and
    // then 2, 3, 4. This spreads the colours over the whole field, not within each entry.
    int index = 0;
    for (const RosterEntry& r : ReadRoster(f, difficulty)) {
        // Read once per entry and shared by that entry's bots.
        const BotAbility a = ReadBotAbility(f, r.ability);
        for (int n = 0; n < r.count; ++n, ++index)
            out.emplace_back("Bot", [look, a, b = r.behaviour, index](SceneObject& root) {
                BuildBot(root, look, a, b, index);
            });
    }
    return out;
}

namespace {

// The pool may be longer than the loading list but not shorter, or the list would run out of
// names.
std::vector<std::string> ReadNickNames(const ContentFile& f) {
    auto names = f.Get<std::vector<std::string>>("nickNames");
    if (names.size() < static_cast<size_t>(LoadingPlayerList::kListed))
        throw ContentError(f.name() + ": key 'nickNames' needs at least 27 names");
    return names;
}

/// The list of racers over the loading screen, on a panel of its own: the level's loading
/// display may hide before the 27th name, and the list must go on.
LoadingPlayerList& MakeLoadingList(const ContentFile& f, SceneObject& canvas) {
    SceneObject& panel = SceneObject::Create("Players", &canvas);
    panel.AddComponent<platform::RectTransform>().Stretch();
    auto& back = panel.AddComponent<platform::Image>();
    back.color = ReadColor(f, "loadingList/panel");
    // The panel catches pointer input, so nothing beneath it can be clicked while it is up.
    back.raycastTarget = true;
    SceneObject& title = SceneObject::Create("Players Title", &panel);
    title.AddComponent<platform::RectTransform>().Set(
        platform::anchor::kTop, ReadVec2(f, "loadingList/titlePosition"), {900, 100});
    auto& titleText = title.AddComponent<platform::Text>();
    titleText.text = f.Get<std::string>("loadingList/title");
    titleText.fontSize = f.Get<float>("loadingList/titleFontSize");
    titleText.bold = true;

    const float scale = f.Get<float>("loadingList/scale");
    const float fontSize = f.Get<float>("loadingList/fontSize");
    const Vec2 rowSize = ReadVec2(f, "loadingList/rowSize");
    const platform::Color textColor = ReadColor(f, "loadingList/textColor");
    // Three columns 150 apart: the first row's column is centred one column left of the middle.
    SceneObject& listObj = SceneObject::Create("Player List", &panel);
    const Vec2 at = ReadVec2(f, "loadingList/position");
    // The list is scaled as a whole, column step included, so the shift is scaled to match. With x
    // 0 and scale 0.5 the columns land at -75, 0 and 75, centred on the configured position.
    listObj.AddComponent<platform::RectTransform>().Set(platform::anchor::kTop,
                                                        {at.x - 150 * scale, at.y}, {0, 0});
    listObj.transform().SetLocalScale({scale, scale, 1});
    auto& list = listObj.AddComponent<LoadingPlayerList>();
    // Rows are built after this function has returned, so size, font size and colour are captured
    // by value.
    list.playerCellTemplate = platform::Template("Player Cell", [=](SceneObject& row) {
        row.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, {0, 0}, rowSize);
        SceneObject& label = SceneObject::Create("Name", &row);
        label.AddComponent<platform::RectTransform>().Stretch();
        auto& text = label.AddComponent<platform::Text>();
        text.fontSize = fontSize;
        text.color = textColor;
        text.wrap = false;
    });
    return list;
}

// Sets no text of its own. AnnouncerUI gets a reference to the text component, and JoinBots
// connects the events that make it announce.
AnnouncerUI& MakeBanner(const ContentFile& f, SceneObject& canvas) {
    SceneObject& line = SceneObject::Create("Banner", &canvas);
    line.AddComponent<platform::RectTransform>().Set(
        platform::anchor::kTop, ReadVec2(f, "banner/position"), ReadVec2(f, "banner/size"));
    auto& text = line.AddComponent<platform::Text>();
    text.fontSize = f.Get<float>("banner/fontSize");
    text.bold = true;
    text.wrap = false;
    auto& banner = line.AddComponent<AnnouncerUI>();
    banner.Text = text;
    banner.timer = f.Get<float>("banner/timer");
    banner.deathColor = ReadColor(f, "banner/deathColor");
    banner.escapeColor = ReadColor(f, "banner/escapeColor");
    return banner;
}

}  // namespace

// The level's canvas and activator must be set; the loading display and the exit may be missing.
// Call it before maze activation finishes: a spawner joined later would not hear the event that
// makes it spawn.
void JoinBots(const Level& level) {
    const ContentFile f = ContentFile::Load("bots");
    // Bots pass through one another and through the player: in corridors a cell wide two
    // racers could otherwise hold each other up for good. They still see each other.
    const int botLayer = f.Get<int>("bot/layer");
    // The rule is set on pairs of layers, so it covers bots that are spawned later.
    for (int layer : f.Get<std::vector<int>>("bot/passThroughLayers"))
        platform::Physics2D::IgnoreLayerCollision(botLayer, layer);

    SceneObject& roster = SceneObject::Create("Bots");
    roster.AddComponent<NickNamesContainer>().NickNames = ReadNickNames(f);
    auto templates = BotTemplates(f, level.difficulty);
    roster.AddComponent<EnemyCharactersContainer>().characters = templates;
    auto& spawner = roster.AddComponent<EnemySpawner>();
    spawner.mazeGenerator = level.generator;
    // Moved from last: the container above takes its copy while the vector is still full.
    spawner.EnemyTemplates = std::move(templates);

    LoadingPlayerList& list = MakeLoadingList(f, *level.canvas);
    spawner.LoadingPlayerList = list;
    AnnouncerUI& banner = MakeBanner(f, *level.canvas);
    banner.EnemySpawner = spawner;
    spawner.newDeath.AddListener(banner, [&banner] { banner.EnemyDeathAnnounce(); });
    // A level without an exit still gets its death announcements.
    if (auto* exit = platform::FindObjectOfType<Exit>()) {
        banner.Exit = exit;
        exit->m_OnEnemyEscaped.AddListener(banner, [&banner] { banner.EnemyEscapedAnnounce(); });
    }

    MazeActivator& activator = *level.activator;
    // Connects the end of the name list to the activator, which is how the level comes to wait for
    // the list.
    list.PlayersLoaded.AddListener(activator, [&activator] { activator.PlayerLoaded(); });
    // MakeLoadingList put the list under this panel, so the parent is never null.
    SceneObject& panel = *list.sceneObject().parent();
    // The level's loading bar goes onto the list's panel, over it, else the panel hides it.
    if (level.loadingDisplay) level.loadingDisplay->transform().SetParent(&panel, false);
    // Bots are spawned before the panel goes, so they are placed while it still covers the level.
    // Hiding the panel takes its children along: the title, the rows and the loading display moved
    // onto it.
    activator.MazeActivationFinished.AddListener(spawner, [&spawner, &panel] {
        spawner.SpawnEnemy();
        panel.SetActive(false);
    });
}

}  // namespace game
