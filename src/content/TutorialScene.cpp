// The tutorial: a short hand-made corridor of four lessons, fenced by gates that the lessons
// open one by one, and an exit that ends it. Values from assets/content/tutorial.json.
#include <string>
#include <vector>

#include "bots/EnemyAI.h"
#include "content/Bots.h"
#include "content/Characters.h"
#include "content/MazeContent.h"
#include "content/PlayerHud.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "platform/Content.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraFollow.h"
#include "player/PlayerHolder.h"
#include "profile/CharactersContainer.h"
#include "profile/Data.h"
#include "round/Coin.h"
#include "round/CoinSpawn.h"
#include "round/RoundMoney.h"
#include "round/RoundMoneyUI.h"
#include "scenes/GoToScene.h"
#include "scenes/SceneMusic.h"
#include "scenes/TutorialExit.h"
#include "scenes/TutorialFinish.h"
#include "scenes/TutorialTriggers.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;
namespace anchor = platform::anchor;

/// Scans the path-finding grid once the walls are in the physics world (after the first step).
class ScanOnce : public platform::Component {
public:
    // Has to sit on the same object as the AstarPath, which PathFinding arranges, because the
    // lookup is made on its own object.
    void OnFirstUpdate() override { GetComponent<platform::pathfinding::AstarPath>()->Scan(); }
};

// Only describes the grid. No scan is made here, since it is left to the ScanOnce added at the
// end.
void PathFinding(const ContentFile& f) {
    auto& astar = SceneObject::Create("A*").AddComponent<platform::pathfinding::AstarPath>();
    auto& grid = astar.AddGraph<platform::pathfinding::GridGraph>();
    grid.obstacleLayerMask = 0;
    // Each listed layer sets one bit, so layers 8 and 10 give 256 + 1024 = 1280. The remainder
    // keeps the shift below the mask's 32 bits, where a larger shift would be undefined; layer 33
    // lands on bit 1.
    for (int layer : f.Get<std::vector<int>>("grid/obstacleLayers"))
        grid.obstacleLayerMask |= 1u << (static_cast<unsigned>(layer) % 32u);
    grid.collisionDiameter = f.Get<float>("grid/collisionDiameter");
    grid.SetDimensions(f.Get<int>("grid/width"), f.Get<int>("grid/depth"),
                       f.Get<float>("grid/nodeSize"));
    astar.sceneObject().AddComponent<ScanOnce>();
}

// What the builders below share while the scene is made. It lives only as long as
// BuildTutorialScene runs, so components and listeners must hold scene objects and not this
// struct.
struct Tutorial {
    // Must stay the first member: members are initialised in the order declared, and halfWidth
    // reads from it.
    ContentFile f = ContentFile::Load("tutorial");
    float halfWidth = f.Get<float>("halfWidth");
    // Set by BuildTutorialScene before Texts or SkipControl runs, as both dereference it.
    SceneObject* canvas = nullptr;
    /// Parent of the level's objects, placed so that the exit is at the world's origin: bots
    /// with no maze to roam head for the centre, which here is the way out.
    SceneObject* level = nullptr;
};

// `centre` is in level coordinates, and `look` names the content section for sprite and colour.
// The layer is read from "wall/layer" whatever the look, so gates share the walls' layer.
SceneObject& Wall(Tutorial& t, const char* name, Vec2 centre, Vec2 size, const std::string& look) {
    SceneObject& o = SceneObject::Create(name, t.level);
    o.layer = t.f.Get<int>("wall/layer");
    o.transform().SetLocalPosition({centre.x, centre.y, 0});
    o.transform().SetLocalScale({size.x, size.y, 1});
    auto& box = o.AddComponent<platform::BoxCollider2D>();
    // A unit box, because the object's scale already carries the size; putting `size` here as well
    // would apply it twice.
    box.SetSize({1, 1});
    auto& sprite = o.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = t.f.Get<std::string>(look + "/sprite");
    sprite.color = ui::ColorOf(t.f, look + "/color");
    return o;
}

/// A wall across the corridor at height `y`, switched off until a lesson closes it.
SceneObject& Gate(Tutorial& t, const char* name, float y) {
    const float thick = t.f.Get<float>("gate/thickness");
    // The extra thickness makes the gate reach into both side walls. With a half width of 3 and a
    // thickness of 0.4 it spans -3.2 to 3.2, leaving no gap at the ends.
    SceneObject& gate = Wall(t, name, {0, y}, {2 * t.halfWidth + thick, thick}, "gate");
    gate.SetActive(false);
    return gate;
}

void Corridor(Tutorial& t) {
    const float bottom = t.f.Get<float>("bottom"), top = t.f.Get<float>("top");
    const float thick = t.f.Get<float>("wall/thickness");
    const float height = top - bottom;
    // The four walls are centred on the corridor's edges, and each is one thickness longer than
    // its side so that the corners close. With bottom -10, top 10 and thickness 1, the side walls
    // are 21 long and run from -10.5 to 10.5, level with the outer faces of the end walls.
    Wall(t, "Left Wall", {-t.halfWidth, bottom + height / 2}, {thick, height + thick}, "wall");
    Wall(t, "Right Wall", {t.halfWidth, bottom + height / 2}, {thick, height + thick}, "wall");
    Wall(t, "Bottom Wall", {0, bottom}, {2 * t.halfWidth + thick, thick}, "wall");
    Wall(t, "Top Wall", {0, top}, {2 * t.halfWidth + thick, thick}, "wall");
    const float tile = t.f.Get<float>("floor/tile");
    // Tiles are placed by their centres, so the first one starts half a tile in: bottom 0, top 6
    // and tile 2 give centres 1, 3 and 5. The tile size must be above zero, or the loops would
    // never advance.
    for (float y = bottom + tile / 2; y < top; y += tile)
        for (float x = -t.halfWidth + tile / 2; x < t.halfWidth; x += tile) {
            SceneObject& floor = SceneObject::Create("Floor", t.level);
            floor.transform().SetLocalPosition({x, y, 0});
            floor.transform().SetLocalScale({tile, tile, 1});
            auto& sprite = floor.AddComponent<platform::SpriteRenderer>();
            sprite.sprite = t.f.Get<std::string>("floor/sprite");
            sprite.color = ui::ColorOf(t.f, "floor/color");
            sprite.sortingLayer = t.f.Get<std::string>("floor/sortingLayer");
        }
}

/// The lesson texts of `key`, each a panel at the top of the screen, switched off.
std::vector<platform::Ref<SceneObject>> Texts(Tutorial& t, const std::string& key) {
    // Kept in the file's order, because the lessons pick their texts by position. A list that is
    // too short makes the caller's at() throw while the scene is being built; extra lines become
    // panels that no lesson is given.
    std::vector<platform::Ref<SceneObject>> out;
    int i = 0;
    for (const auto& line : t.f.Get<std::vector<std::string>>("texts/" + key)) {
        // Counted from 1, so the panel for a lesson's _text1 is named "coinsText1" and the like.
        const std::string name = key + "Text" + std::to_string(++i);
        // Every panel gets the same position and size, so two switched on together would cover
        // each other.
        SceneObject& panel =
            ui::Element(name.c_str(), *t.canvas, anchor::kTop, ui::Pair(t.f, "text/position"),
                        ui::Pair(t.f, "text/size"));
        panel.AddComponent<platform::Image>().color = ui::ColorOf(t.f, "text/panelColor");
        auto& text = ui::Label(panel, line, t.f.Get<float>("text/fontSize"));
        text.color = ui::ColorOf(t.f, "text/color");
        text.bold = true;
        panel.SetActive(false);
        out.push_back(&panel);
    }
    return out;
}

// Makes a strip across the corridor at height `y` with a Lesson component on it. The lesson comes
// back unwired: the caller fills in its texts, gates and other objects.
template <class Lesson>
Lesson& LessonArea(Tutorial& t, const char* name, float y) {
    SceneObject& o = SceneObject::Create(name, t.level);
    o.transform().SetLocalPosition({0, y, 0});
    auto& area = o.AddComponent<platform::BoxCollider2D>();
    // As wide as the corridor between the wall centres, so the player cannot walk round it. The
    // object is not scaled, so these are level units.
    area.SetSize({2 * t.halfWidth, 0.6f});
    // A trigger reports the overlap without blocking the way; the gates do the blocking.
    area.SetTrigger(true);
    return o.AddComponent<Lesson>();
}

// Hands the lesson its three texts, the money label that starts switched off, and a gate on either
// side, then lays out the coins.
void CoinLesson(Tutorial& t, SceneObject& moneyLabel) {
    const std::string k = "lessons/coins/";
    auto texts = Texts(t, "coins");
    auto& lesson =
        LessonArea<FirstTutorialTrigger>(t, "Coin Lesson", t.f.Get<float>(k + "trigger"));
    lesson._text1 = texts.at(0);
    lesson._text2 = texts.at(1);
    lesson._text3 = texts.at(2);
    lesson._moneyUI = &moneyLabel;
    lesson._blockWall1 = &Gate(t, "Coin Gate Behind", t.f.Get<float>(k + "behind"));
    lesson._blockWall2 = &Gate(t, "Coin Gate Ahead", t.f.Get<float>(k + "ahead"));

    // One holder pays every coin of the lesson into the round's money.
    SceneObject& holder = SceneObject::Create("Coins", t.level);
    auto& spawn = holder.AddComponent<CoinSpawn>();
    // Each entry is an [x, y] pair. The holder is left where the level puts it, so the pairs read
    // as level coordinates.
    for (const auto& at : t.f.At(k + "coins")) {
        SceneObject& coin = SceneObject::Create("Coin", &holder);
        coin.tag = "Coin";
        coin.layer = t.f.Get<int>("coin/layer");
        coin.transform().SetLocalPosition({at.at(0).get<float>(), at.at(1).get<float>(), 0});
        const float size = t.f.Get<float>("coin/size");
        coin.transform().SetLocalScale({size, size, 1});
        coin.AddComponent<platform::SpriteRenderer>().sprite = t.f.Get<std::string>("coin/sprite");
        auto& area = coin.AddComponent<platform::CircleCollider2D>();
        // The coin's scale multiplies the radius, so it is divided out first: a radius of 0.3 at
        // size 0.5 is stored as 0.6 and comes out as 0.3 again. The size must not be zero.
        area.SetRadius(t.f.Get<float>("coin/radius") / size);
        area.SetTrigger(true);
        coin.AddComponent<Coin>().CoinSpawn = spawn;
    }
}

// The same wiring as the coin lesson with two texts and two gates, and nothing to collect.
void TextLesson(Tutorial& t) {
    const std::string k = "lessons/texts/";
    auto texts = Texts(t, "texts");
    auto& lesson =
        LessonArea<SecondTutorialTrigger>(t, "Text Lesson", t.f.Get<float>(k + "trigger"));
    lesson._text1 = texts.at(0);
    lesson._text2 = texts.at(1);
    lesson._wall1 = &Gate(t, "Text Gate Behind", t.f.Get<float>(k + "behind"));
    lesson._wall2 = &Gate(t, "Text Gate Ahead", t.f.Get<float>(k + "ahead"));
}

// `ability` is the holder around the ability button, not the button itself, so the lesson can show
// the control by switching the holder on.
void BotLesson(Tutorial& t, SceneObject& ability) {
    const std::string k = "lessons/bot/";
    auto texts = Texts(t, "bot");
    auto& lesson = LessonArea<ThirdTutorialTrigger>(t, "Bot Lesson", t.f.Get<float>(k + "trigger"));
    lesson._text1 = texts.at(0);
    lesson._text2 = texts.at(1);
    lesson._text3 = texts.at(2);
    lesson._text4 = texts.at(3);
    lesson._wall1 = &Gate(t, "Bot Gate Behind", t.f.Get<float>(k + "behind"));
    lesson._wall2 = &Gate(t, "Bot Gate Ahead", t.f.Get<float>(k + "ahead"));
    lesson._ability = &ability;

    auto bots = ContentFile::Load("bots");
    const std::string behaviour = t.f.Get<std::string>("bot/behaviour");
    // Only the exact spelling "Agressive" selects that behaviour; any other text gives Ignore.
    platform::Template bot = MakeBotTemplate(
        bots, behaviour == "Agressive" ? EnemyAI::Behaviors::Agressive : EnemyAI::Behaviors::Ignore,
        t.f.Get<std::string>("bot/ability"), 0);
    const Vec2 at = ui::Pair(t.f, k + "botAt");
    // The bot is not a child of the level, so its spot is converted to world space. With the exit
    // at (0, 20) the level stands at (0, -20), and a bot at (0, 14) appears at (0, -6). The level
    // must therefore be in place before this runs.
    SceneObject& enemy =
        platform::Instantiate(bot, t.level->transform().TransformPoint({at.x, at.y, 0}), 0);
    // Kept off until the lesson needs it; the lesson holds the reference.
    enemy.SetActive(false);
    lesson._enemy = &enemy;
}

// Joins the exit area to the finish object: leaving through the exit shows the closing text and
// switches the finish on.
void TutorialWayOut(Tutorial& t) {
    SceneObject& finish = SceneObject::Create("Tutorial Finish");
    // Switched off before TutorialFinish is added, so that it waits for the exit's event.
    finish.SetActive(false);
    finish.AddComponent<TutorialFinish>();

    // The same key BuildTutorialScene uses to shift the level, which is what puts the exit at the
    // world's origin.
    const Vec2 at = ui::Pair(t.f, "lessons/exit/at");
    const Vec2 size = ui::Pair(t.f, "lessons/exit/size");
    SceneObject& exit = SceneObject::Create("Tutorial Exit", t.level);
    exit.transform().SetLocalPosition({at.x, at.y, 0});
    exit.transform().SetLocalScale({size.x, size.y, 1});
    auto& look = exit.AddComponent<platform::SpriteRenderer>();
    look.sprite = t.f.Get<std::string>("exitLook/sprite");
    look.color = ui::ColorOf(t.f, "exitLook/color");
    look.sortingLayer = t.f.Get<std::string>("floor/sortingLayer");
    auto& area = exit.AddComponent<platform::BoxCollider2D>();
    area.SetSize({1, 1});
    area.SetTrigger(true);
    auto& tutorialExit = exit.AddComponent<TutorialExit>();
    platform::Ref<SceneObject> finishRef = &finish;
    // Said while the menu is on its way, so the last seconds are not a silent wait.
    platform::Ref<SceneObject> done = Texts(t, "finish").at(0);
    // Runs long after this function has returned, so the references are captured by value, and
    // each is tested before use.
    tutorialExit.OnPlayerEscaped.AddListener(tutorialExit, [finishRef, done] {
        if (done) done->SetActive(true);
        if (finishRef) finishRef->SetActive(true);
    });
}

/// A way back to the menu at any moment: a player who opened the tutorial by mistake, or who
/// knows the game, need not sit through every lesson.
void SkipControl(Tutorial& t) {
    auto& skip =
        ui::ButtonWithLabel("SkipButton", *t.canvas, anchor::kTopRight,
                            ui::Pair(t.f, "skip/position"), ui::Pair(t.f, "skip/size"),
                            t.f.Get<std::string>("skip/text"), t.f.Get<float>("skip/fontSize"));
    auto& go = skip.sceneObject().AddComponent<GoToScene>();
    // Capturing `go` by reference works because it refers to a component on the button's own
    // object, not to a local.
    skip.onClick.AddListener(go, [&go] { go.LoadScene(0); });
}

/// The tutorial teaches the ability: it plays a character that has one, for this scene only.
void PlayLessonCharacter(int character) {
    auto* data = platform::FindObjectOfType<Data>();
    if (!data) return;
    // The character is swapped just for the LoadCharacter call and then put back, so the player's
    // own choice is still the one held in Data. Without a Data object nothing is changed.
    const uint32_t saved = data->Character;
    data->Character = static_cast<uint32_t>(character);
    data->LoadCharacter();
    data->Character = saved;
}

}  // namespace

// Builds the scene in dependency order: the canvas before anything that makes texts, the control
// holders before the lessons that receive them, the placed level before any point is converted
// through it, and the player after the level. The start lesson is switched on near the end, once
// all it refers to exists.
void BuildTutorialScene() {
    Tutorial t;
    SceneObject::Create("Characters").AddComponent<CharactersContainer>().Characters =
        CharacterTemplates();
    auto& camera = platform::Camera::CreateMain(t.f.Get<float>("camera/orthographicSize"));
    camera.backgroundColor = ui::ColorOf(t.f, "camera/background");
    auto& follow = camera.sceneObject().AddComponent<CameraFollow>();

    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    t.canvas = &canvas;
    SceneObject::Create("Round Money").AddComponent<RoundMoney>();
    SceneObject& money =
        ui::Element("MoneyLabel", canvas, anchor::kTop, ui::Pair(t.f, "moneyLabel/position"),
                    ui::Pair(t.f, "moneyLabel/size"));
    auto& moneyText = ui::Label(money, "0", t.f.Get<float>("moneyLabel/fontSize"));
    moneyText.color = ui::ColorOf(t.f, "moneyLabel/color");
    moneyText.bold = true;
    money.AddComponent<RoundMoneyUI>();
    // Hidden at first; the coin lesson is given this object to bring it in.
    money.SetActive(false);

    // The controls come in with the lessons: each sits in a holder the lesson switches on.
    const ContentFile hud = ContentFile::Load("playerhud");
    SceneObject& stickHolder = SceneObject::Create("JoystickHolder", &canvas);
    // The holder fills the canvas, so the control inside is laid out as if it sat on the canvas
    // directly.
    stickHolder.AddComponent<platform::RectTransform>().Stretch();
    platform::Joystick& stick = MakeJoystick(hud, stickHolder);
    stickHolder.SetActive(false);
    SceneObject& abilityHolder = SceneObject::Create("AbilityHolder", &canvas);
    abilityHolder.AddComponent<platform::RectTransform>().Stretch();
    platform::Button& abilityButton = MakeAbilityButton(hud, abilityHolder);
    abilityHolder.SetActive(false);

    const Vec2 exitAt = ui::Pair(t.f, "lessons/exit/at");
    SceneObject& level = SceneObject::Create("Tutorial Level");
    // Shifted by the exit's position negated: an exit at (0, 18) puts the level at (0, -18), and
    // the exit at (0, 0) in the world.
    level.transform().SetLocalPosition({-exitAt.x, -exitAt.y, 0});
    t.level = &level;
    Corridor(t);
    PathFinding(t.f);
    CoinLesson(t, money);
    TextLesson(t);
    BotLesson(t, abilityHolder);
    TutorialWayOut(t);
    SkipControl(t);

    auto& holder = SceneObject::Create("PlayerHolder").AddComponent<PlayerHolder>();
    holder.Camera = follow;
    holder.Joystick = stick;
    holder.AbilityButton = abilityButton;
    const Vec2 start = ui::Pair(t.f, "start");
    // The start is written in level coordinates while the player is spawned in the world. With the
    // exit at (0, 18), a start of (0, 2) becomes (0, -16).
    holder.spawnPoint = level.transform().TransformPoint({start.x, start.y, 0});
    // Has to come before SpawnPlayer, so that the lesson's character is loaded when the player is
    // made.
    PlayLessonCharacter(t.f.Get<int>("character"));
    holder.SpawnPlayer();

    auto start_texts = Texts(t, "start");
    SceneObject& first = SceneObject::Create("Start Lesson");
    // Kept off while its fields are filled, so the lesson does not start with empty references. It
    // has no trigger area, so switching it on is what sets it going.
    first.SetActive(false);
    auto& lesson = first.AddComponent<StartTutorialTrigger>();
    lesson._text1 = start_texts.at(0);
    lesson._text2 = start_texts.at(1);
    lesson._text3 = start_texts.at(2);
    lesson._joystick = &stickHolder;
    first.SetActive(true);
    SceneObject::Create("Music").AddComponent<SceneMusic>().music = "menu";
}

}  // namespace game
