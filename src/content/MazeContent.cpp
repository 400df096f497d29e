/*
 * Turns the maze settings into a template that builds one maze cell, and hands that template to
 * the generator along with the generator's own settings. The work has two stages: the Read
 * functions check the file and gather its values in a CellLook, then BuildCell and its Add helpers
 * create the objects from that struct without going back to the file. The cell's CellScript ties
 * the parts together, since it holds references to walls, traps and inner area, and its CellStart
 * event sets off lamps, decoration, spikes and coin spot. Listener order counts there, so the
 * sequence of calls in BuildCell matters.
 */
#include "content/MazeContent.h"

#include <string>
#include <vector>

#include "maze/CellLight.h"
#include "maze/CellScript.h"
#include "maze/CellTrap.h"
#include "maze/CellVisual.h"
#include "maze/LightController.h"
#include "maze/MazeGenerator.h"
#include "maze/PressurePlate.h"
#include "maze/Saw.h"
#include "maze/Spikes.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "round/BonusBox.h"
#include "round/Coin.h"
#include "round/CoinSpawn.h"

namespace game {
namespace {

using platform::Color;
using platform::ContentError;
using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

}  // namespace

Color ReadColor(const ContentFile& f, const std::string& key) {
    const std::string text = f.Get<std::string>(key);
    // Nine characters are the '#' and eight digits, so the last two digits carry alpha; seven
    // characters mean plain RGB.
    const bool alpha = text.size() == 9;
    // The empty test comes first so that text[0] is not read from an empty string. The digit check
    // starts at index 1, past the '#', and is needed because std::stoul would accept a sign,
    // leading spaces or a "0x" prefix, and would stop quietly at the first bad character.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && !alpha) ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw ContentError(f.name() + ": key '" + key + "' is \"" + text +
                           "\", expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // "#FF8000" becomes 0xFF8000 with alpha false, "#FF800080" becomes 0xFF800080 with alpha true.
    // At most eight hex digits get this far, so the value fits 32 bits and the cast loses nothing.
    return Color::Hex(static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16)), alpha);
}

Vec2 ReadVec2(const ContentFile& f, const std::string& key) {
    const auto v = f.Get<std::vector<float>>(key);
    // A shorter list would make the indexing below read past the end, and a longer one is refused
    // rather than cut.
    if (v.size() != 2)
        throw ContentError(f.name() + ": key '" + key + "' expected a list of two numbers");
    return {v[0], v[1]};
}

namespace {

/// A size given as one number (a square) or as [width, height].
Vec2 ReadSize(const ContentFile& f, const std::string& key) {
    // The kind of JSON value decides: 0.5 gives {0.5, 0.5}, while [0.5, 1] goes through ReadVec2
    // and its length check.
    if (f.At(key).is_number()) {
        const float s = f.Get<float>(key);
        return {s, s};
    }
    return ReadVec2(f, key);
}

/// Entry `index` of the list at `listKey`, as a file holding it under "<listKey>/<index>", so
/// that its errors name the whole key.
ContentFile ListEntry(const ContentFile& f, const std::string& listKey, size_t index) {
    // Builds the nesting from the inside out. For "cell/decoration/pieces" and index 2 it starts
    // with {"2": entry}, then wraps that in "pieces", "decoration" and "cell", so that the usual
    // slash-separated key finds the entry again.
    nlohmann::json wrapped = nlohmann::json::object();
    wrapped[std::to_string(index)] = f.At(listKey).at(index);
    // `end` is one past the segment being wrapped and moves left to the slash before it. When no
    // slash is left, rfind returns npos, the segment starts at 0 and the loop ends after it. The
    // test for 0 keeps `end - 1` from wrapping round on an empty key.
    for (size_t end = listKey.size(); end != std::string::npos && end > 0;) {
        const size_t slash = listKey.rfind('/', end - 1);
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        nlohmann::json outer = nlohmann::json::object();
        // The moved-from `wrapped` is given a new value on the next line, before it is used again.
        outer[listKey.substr(start, end - start)] = std::move(wrapped);
        wrapped = std::move(outer);
        end = slash;
    }
    return ContentFile::FromJson(f.name(), std::move(wrapped));
}

// Plain values copied into a SpriteRenderer by AddSprite, so one look can serve many objects.
struct SpriteLook {
    std::string sprite;
    Color color;
    Vec2 size{1, 1};
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

/// A sprite entry; `withSize` false when the template works the size out itself.
SpriteLook ReadSprite(const ContentFile& f, const std::string& key, bool withSize = true) {
    SpriteLook s;
    s.sprite = f.Get<std::string>(key + "/sprite");
    s.color = ReadColor(f, key + "/color");
    // Without this the size stays at 1 by 1, so the caller has to supply it: ReadCellLook does so
    // for the floor, AddWall for the walls.
    if (withSize) s.size = ReadSize(f, key + "/size");
    s.sortingLayer = f.Get<std::string>(key + "/sortingLayer");
    s.sortingOrder = f.Get<int>(key + "/sortingOrder");
    return s;
}

struct LampLook {
    Color color;
    float intensity = 1, innerRadius = 0, outerRadius = 1;
    uint32_t shadowMask = 0;  ///< layers whose colliders stop the light
    bool insideMaskOnly = false;
};

LampLook ReadLamp(const ContentFile& f, const std::string& key) {
    // The braces fill the fields in the order of their declaration, and intensity and both radii
    // are all floats, so reordering them in LampLook would swap values without a compile error.
    // The mask and the flag keep their defaults until set below.
    LampLook look{ReadColor(f, key + "/color"), f.Get<float>(key + "/intensity"),
                  f.Get<float>(key + "/innerRadius"), f.Get<float>(key + "/outerRadius")};
    // The empty default list makes this key optional; with no layers the mask stays 0.
    for (int layer : f.Get<std::vector<int>>(key + "/shadowLayers", {})) {
        // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so the
        // range is checked before the shift.
        if (layer < 0 || layer > 31)
            throw ContentError(f.name() + ": key '" + key +
                               "/shadowLayers' expected layers 0 to 31");
        // Layers 8 and 11 give 0x100 | 0x800 = 0x900. A layer listed twice changes nothing, since
        // its bit is already set.
        look.shadowMask |= 1u << layer;
    }
    look.insideMaskOnly = f.Get<bool>(key + "/insideMaskOnly", false);
    return look;
}

// A sprite with its place relative to the object it hangs from: the corridor lamp for the fixture,
// the decoration object for the wall pieces.
struct Piece {
    SpriteLook look;
    Vec2 offset;
};

struct SawSettings {
    // ReadCellLook fills these by position, all six being floats, so the order here must match the
    // order of the reads there.
    float radius = 0.5f, extendDist = 0.5f, dist = 4, extendTime = 0.5f, time = 3, speed = 180;
};

struct SpikeSettings {
    float extentionTime = 0.2f, idleTime = 0.8f, returningTime = 0.4f;
};

struct PlateLook {
    SpriteLook look;
    Vec2 offset;
    bool changePositionRandomly = true;
    int layer = 16;
};

/// A dead end's coins, lined up along the spot's up axis, and the spot's bonus box.
struct CoinSpotLook {
    float chance = 0.8f;
    int coins = 3;
    float spacing = 0.45f;
    SpriteLook coin;
    float coinRadius = 0.18f;
    std::string coinTag = "Coin";
    int coinLayer = 11;
    SpriteLook box;
    int boxCost = 15;
};

/// Everything the cell builder needs, read once.
struct CellLook {
    // The numbers in this struct are defaults which ReadCellLook overwrites. Add a field here
    // together with its read there, or the default is what each cell gets.
    float cellSize = 2;
    SpriteLook floor, wall, trapQuad, sawModel, spike;
    float wallThickness = 0.2f;
    int wallLayer = 8;
    // Has to leave room for the walls. With the defaults here, the walls' inner faces lie 1 - 0.1
    // = 0.9 from the centre and this area reaches 0.8, so the two do not touch.
    float insideSize = 1.6f;
    int insideLayer = 12;
    Vec2 sawOffset, spikeOffset;
    int trapLayer = 14;
    SawSettings saw;
    SpikeSettings spikeTimes;
    PlateLook plate;
    Vec2 cornerLampPosition;
    LampLook cornerLamp, corridorLamp;
    Piece corridorFixture;
    CellTrap::TrapTypes decorationType = CellTrap::TrapTypes::Spike;
    std::vector<Piece> decorationPieces;
    CoinSpotLook coinSpot;
};

CellTrap::TrapTypes ReadDecorationType(const ContentFile& f, const std::string& key) {
    const std::string name = f.Get<std::string>(key);
    // The comparison is exact, so "spike" in lower case ends in the error below.
    if (name == "Spike") return CellTrap::TrapTypes::Spike;
    if (name == "Corridor") return CellTrap::TrapTypes::Corridor;
    throw ContentError(f.name() + ": key '" + key + "' is \"" + name +
                       "\", expected \"Spike\" or \"Corridor\"");
}

CoinSpotLook ReadCoinSpotLook(const ContentFile& f) {
    CoinSpotLook c;
    c.chance = f.Get<float>("cell/coinSpot/chance");
    // Written as a negated range so that NaN fails too, because any comparison with it is false.
    if (!(c.chance >= 0 && c.chance <= 1))
        throw ContentError(f.name() + ": key 'cell/coinSpot/chance' must be from 0 to 1");
    c.coins = f.Get<int>("cell/coinSpot/coins");
    // Zero is allowed: AddCoinSpot then leaves the "Coins" object without children.
    if (c.coins < 0)
        throw ContentError(f.name() + ": key 'cell/coinSpot/coins' must not be negative");
    c.spacing = f.Get<float>("cell/coinSpot/spacing");
    c.coin = ReadSprite(f, "cell/coinSpot/coin");
    c.coinRadius = f.Get<float>("cell/coinSpot/coin/radius");
    c.coinTag = f.Get<std::string>("cell/coinSpot/coin/tag");
    c.coinLayer = f.Get<int>("cell/coinSpot/coin/layer");
    c.box = ReadSprite(f, "cell/coinSpot/bonusBox");
    c.boxCost = f.Get<int>("cell/coinSpot/bonusBox/cost");
    return c;
}

CellLook ReadCellLook(const ContentFile& f) {
    CellLook c;
    c.cellSize = f.Get<float>("generator/cellSize");
    c.floor = ReadSprite(f, "cell/floor", false);
    // The floor takes its size from the cell, so that neighbouring floors meet without a gap when
    // the cell size changes.
    c.floor.size = {c.cellSize, c.cellSize};
    c.wall = ReadSprite(f, "cell/wall", false);
    c.wallThickness = f.Get<float>("cell/wall/thickness");
    c.wallLayer = f.Get<int>("cell/wall/layer");
    c.insideSize = f.Get<float>("cell/insideArea/size");
    c.insideLayer = f.Get<int>("cell/insideArea/layer");
    c.trapQuad = ReadSprite(f, "cell/trapQuad");
    c.sawOffset = ReadVec2(f, "cell/saw/offset");
    c.sawModel = ReadSprite(f, "cell/saw/model");
    c.trapLayer = f.Get<int>("cell/saw/layer");
    c.spikeOffset = ReadVec2(f, "cell/spike/offset");
    // Listed in the declaration order of SawSettings; a swapped pair would still compile and give
    // the saw wrong distances or times.
    c.saw = {f.Get<float>("cell/saw/radius"), f.Get<float>("cell/saw/extendDist"),
             f.Get<float>("cell/saw/dist"),   f.Get<float>("cell/saw/extendTime"),
             f.Get<float>("cell/saw/time"),   f.Get<float>("cell/saw/speed")};
    c.spikeTimes = {f.Get<float>("cell/spike/extentionTime"), f.Get<float>("cell/spike/idleTime"),
                    f.Get<float>("cell/spike/returningTime")};
    c.plate = {ReadSprite(f, "cell/plate"), ReadVec2(f, "cell/plate/offset"),
               f.Get<bool>("cell/plate/changePositionRandomly"), f.Get<int>("cell/plate/layer")};
    c.spike = ReadSprite(f, "cell/spike");
    c.cornerLampPosition = ReadVec2(f, "cell/cornerLamp/position");
    c.cornerLamp = ReadLamp(f, "cell/cornerLamp");
    c.corridorLamp = ReadLamp(f, "cell/corridorLamp");
    c.corridorFixture = {ReadSprite(f, "cell/corridorLamp/fixture"),
                         ReadVec2(f, "cell/corridorLamp/fixture/offset")};
    c.decorationType = ReadDecorationType(f, "cell/decoration/trapType");
    const auto& pieces = f.At("cell/decoration/pieces");
    // Checked up front because size() also answers for other JSON kinds: null counts as 0 and
    // would pass as a cell without decoration, and an object would be counted by its keys.
    if (!pieces.is_array())
        throw ContentError(f.name() + ": key 'cell/decoration/pieces' expected a list");
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The same path that ListEntry rebuilds, so the common readers work on a list entry and an
        // error names, for example, "cell/decoration/pieces/2/color".
        const std::string key = "cell/decoration/pieces/" + std::to_string(i);
        const ContentFile entry = ListEntry(f, "cell/decoration/pieces", i);
        c.decorationPieces.push_back({ReadSprite(entry, key), ReadVec2(entry, key + "/offset")});
    }
    c.coinSpot = ReadCoinSpotLook(f);
    return c;
}

// The position is relative to the parent, so whatever hangs from a trap's pivot follows when the
// pivot turns.
SceneObject& Child(SceneObject& parent, const std::string& name, Vec2 localPosition) {
    SceneObject& obj = SceneObject::Create(name, &parent);
    obj.transform().SetLocalPosition(Vec3{localPosition});
    return obj;
}

platform::SpriteRenderer& AddSprite(SceneObject& obj, const SpriteLook& look) {
    auto& s = obj.AddComponent<platform::SpriteRenderer>();
    s.sprite = look.sprite;
    s.color = look.color;
    s.size = look.size;
    s.sortingLayer = look.sortingLayer;
    s.sortingOrder = look.sortingOrder;
    return s;
}

platform::Light2D& AddLight(SceneObject& obj, const LampLook& look) {
    auto& l = obj.AddComponent<platform::Light2D>();
    l.color = look.color;
    l.intensity = look.intensity;
    l.innerRadius = look.innerRadius;
    l.outerRadius = look.outerRadius;
    l.shadowMask = look.shadowMask;
    l.insideMaskOnly = look.insideMaskOnly;
    return l;
}

SceneObject& AddWall(SceneObject& root, const CellLook& c, const char* name, Vec2 at, Vec2 size) {
    SceneObject& wall = Child(root, name, at);
    wall.layer = c.wallLayer;
    // Copied because the shared wall look has no size of its own: upright and level walls swap
    // width and height. The collider gets the same size, which keeps the visible edge and the
    // solid edge together.
    SpriteLook look = c.wall;
    look.size = size;
    AddSprite(wall, look);
    wall.AddComponent<platform::BoxCollider2D>().SetSize(size);
    return wall;
}

/// The saw on its pivot: hidden in the left wall of a vertical corridor by the saw itself.
Saw& AddSaw(SceneObject& pivot, const CellLook& c) {
    SceneObject& obj = Child(pivot, "SawTrap", c.sawOffset);
    obj.layer = c.trapLayer;
    auto& blade = obj.AddComponent<platform::CircleCollider2D>();
    blade.SetRadius(c.saw.radius);
    blade.SetTrigger(true);
    // The picture sits on a child, so the saw script holds the blade's collider and its model as
    // separate objects.
    SceneObject& model = Child(obj, "SawModel", {0, 0});
    AddSprite(model, c.sawModel);
    auto& saw = obj.AddComponent<Saw>();
    saw.collider = blade;
    saw.SawModel = model;
    saw.extendDist = c.saw.extendDist;
    saw.dist = c.saw.dist;
    saw.extendTime = c.saw.extendTime;
    saw.time = c.saw.time;
    saw.Speed = c.saw.speed;
    // Must name the layer that BuildCell gives the "Inside" object; both come from insideLayer.
    // Layer 12 gives 1 << 12 = 0x1000, and the remainder keeps the shift below 32.
    saw.InsideTrapLayerMask = 1u << (static_cast<unsigned>(c.insideLayer) % 32u);
    return saw;
}

/// The spikes on their pivot, designed on the left wall pointing +x.
Spikes& AddSpikes(SceneObject& pivot, const CellLook& c) {
    SceneObject& obj = Child(pivot, "SpikeTrap", c.spikeOffset);
    obj.layer = c.trapLayer;
    AddSprite(obj, c.spike);
    auto& box = obj.AddComponent<platform::BoxCollider2D>();
    // The trigger covers exactly the sprite, so a new spike size in the file changes the picture
    // and the hit area at once.
    box.SetSize(c.spike.size);
    box.SetTrigger(true);
    auto& spikes = obj.AddComponent<Spikes>();
    spikes.extentionTime = c.spikeTimes.extentionTime;
    spikes.idleTime = c.spikeTimes.idleTime;
    spikes.returningTime = c.spikeTimes.returningTime;
    spikes.InsideTrapLayerMask = 1u << (static_cast<unsigned>(c.insideLayer) % 32u);
    return spikes;
}

/// A trap's plate hangs from the trap's fixed pivot, not from the moving trap, and sits on a
/// layer of its own: on the inside-area layer it would fool the traps' probes, on the traps
/// layer it would block the grid under it.
PressurePlate& AddPlate(SceneObject& pivot, const CellLook& c) {
    SceneObject& obj = Child(pivot, "Plate", c.plate.offset);
    obj.layer = c.plate.layer;
    AddSprite(obj, c.plate.look);
    auto& area = obj.AddComponent<platform::BoxCollider2D>();
    area.SetSize(c.plate.look.size);
    area.SetTrigger(true);
    auto& plate = obj.AddComponent<PressurePlate>();
    // The plate does not know its trap. BuildCell connects the two through OnPlatePressed, which
    // is why the plate is returned.
    plate.changePositionRandomly = c.plate.changePositionRandomly;
    return plate;
}

/// The coin spot settles on the cell's CellStart, after the listeners added before it, and
/// switches itself on where it stays.
void AddCoinSpot(SceneObject& root, CellScript& cell, const CoinSpotLook& c) {
    SceneObject& spot = Child(root, "CoinSpot", {0, 0});
    auto& spawn = spot.AddComponent<CoinSpawn>();
    spawn.cell = cell;
    spawn.Chance = c.chance;

    SceneObject& coins = Child(spot, "Coins", {0, 0});
    spawn.Coins = coins;
    for (int i = 0; i < c.coins; ++i) {
        // Centres the row on the spot. Three coins at 0.45 lie at -0.45, 0 and 0.45; four lie at
        // -0.675, -0.225, 0.225 and 0.675. The division is done in float, since integer division
        // would drop the half step and shift even rows off centre.
        const float y = (static_cast<float>(i) - static_cast<float>(c.coins - 1) / 2) * c.spacing;
        SceneObject& coinObj = Child(coins, "Coin", {0, y});
        coinObj.tag = c.coinTag;
        coinObj.layer = c.coinLayer;
        AddSprite(coinObj, c.coin);
        auto& area = coinObj.AddComponent<platform::CircleCollider2D>();
        area.SetRadius(c.coinRadius);
        area.SetTrigger(true);
        // Links the coin back to its spot, while the spot reaches the coins through their common
        // parent in spawn.Coins.
        coinObj.AddComponent<Coin>().CoinSpawn = spawn;
    }

    SceneObject& boxObj = Child(spot, "BonusBox", {0, 0});
    AddSprite(boxObj, c.box);
    auto& boxArea = boxObj.AddComponent<platform::BoxCollider2D>();
    boxArea.SetSize(c.box.size);
    boxArea.SetTrigger(true);
    boxObj.AddComponent<BonusBox>().Cost = c.boxCost;
    spawn.BoostBox = boxObj;

    cell.CellStart.AddListener(spawn, [s = &spawn] { s->Setup(); });
    // Most cells lose their spot, and every box goes, as the maze settles: switched off until
    // then, none of it enters the physics or the renderer only to leave again.
    spot.SetActive(false);
}

void BuildCell(SceneObject& root, const CellLook& c) {
    // Walls are centred on the cell's border, so half their thickness lies outside it. For a cell
    // of 2 with walls of 0.2, the left wall sits at x = -1 and is 2.2 long, from y = -1.1 to 1.1,
    // which is just where the outer faces of the upper and lower walls lie.
    const float half = c.cellSize / 2;
    // Walls overlap at the corners so that bodies do not catch on the seams.
    const float length = c.cellSize + c.wallThickness;
    // Added before the parts, because lamps, decoration and coin spot keep a reference to it and
    // the rest is stored in it.
    auto& cell = root.AddComponent<CellScript>();
    AddSprite(root, c.floor);
    cell.CellSize = c.cellSize;
    cell.wallL = AddWall(root, c, "WallL", {-half, 0}, {c.wallThickness, length});
    cell.wallR = AddWall(root, c, "WallR", {half, 0}, {c.wallThickness, length});
    cell.wallU = AddWall(root, c, "WallU", {0, half}, {length, c.wallThickness});
    cell.wallD = AddWall(root, c, "WallD", {0, -half}, {length, c.wallThickness});

    // The inner area tells traps whether a body is inside this cell rather than behind a wall.
    SceneObject& inside = Child(root, "Inside", {0, 0});
    // The layer that the masks of saw and spikes look for; give it a value of its own here and the
    // traps no longer find the cell's inside.
    inside.layer = c.insideLayer;
    auto& insideArea = inside.AddComponent<platform::BoxCollider2D>();
    insideArea.SetSize({c.insideSize, c.insideSize});
    insideArea.SetTrigger(true);
    cell.insideCellCollider = insideArea;

    SceneObject& quad = Child(root, "TrapQuad", {0, 0});
    AddSprite(quad, c.trapQuad);
    // Kept in the cell but switched off, like the two trap pivots below; CellScript gets the
    // reference needed to switch it on.
    quad.SetActive(false);
    cell.TrapQuad = quad;

    // The traps turn about the cell's centre: each pivot sits there and carries the trap,
    // designed against the left wall, at an offset.
    SceneObject& saw = Child(root, "Saw", {0, 0});
    Saw& sawTrap = AddSaw(saw, c);
    // Saw and plate hang from the same pivot, so switching the pivot on or off takes both along,
    // and turning it keeps the plate at its place relative to the trap.
    AddPlate(saw, c).OnPlatePressed.AddListener(sawTrap, [s = &sawTrap] { s->Trap(); });
    saw.SetActive(false);
    cell.Saw = saw;

    SceneObject& spike = Child(root, "Spike", {0, 0});
    Spikes& spikes = AddSpikes(spike, c);
    AddPlate(spike, c).OnPlatePressed.AddListener(spikes, [s = &spikes] { s->Extend(); });
    spike.SetActive(false);
    cell.Spike = spike;

    // Lamps and decoration are only looks: they are culled with the cell.
    SceneObject& decor = Child(root, "Decor", {0, 0});
    cell.CullObjects.emplace_back(decor);

    SceneObject& cornerObj = Child(decor, "CornerLamp", c.cornerLampPosition);
    AddLight(cornerObj, c.cornerLamp);
    auto& corner = cornerObj.AddComponent<CellLight>();
    corner.cell = cell;
    // Both lamps run the same script; this value tells it which of the two it drives.
    corner.lightType = CellLight::myEnum::Corner;

    SceneObject& corridorObj = Child(decor, "CorridorLamp", {0, 0});
    AddLight(corridorObj, c.corridorLamp);
    AddSprite(Child(corridorObj, "Fixture", c.corridorFixture.offset), c.corridorFixture.look);
    auto& corridor = corridorObj.AddComponent<CellLight>();
    corridor.cell = cell;
    corridor.lightType = CellLight::myEnum::Corridor;

    SceneObject& decorationObj = Child(decor, "WallDecoration", {0, 0});
    auto& decoration = decorationObj.AddComponent<CellTrap>();
    decoration.trapType = c.decorationType;
    decoration.cell = cell;
    for (size_t i = 0; i < c.decorationPieces.size(); ++i) {
        const Piece& p = c.decorationPieces[i];
        SceneObject& piece = Child(decorationObj, "Piece" + std::to_string(i), p.offset);
        AddSprite(piece, p.look);
        // Pieces start switched off, and nothing in this builder turns them on; the decoration
        // script hears of the finished cell through MazeBuilded.
        piece.SetActive(false);
    }

    auto& lights = root.AddComponent<LightController>();
    // The controller gets the lamp objects and not the "Decor" parent, so the decoration stays out
    // of its list.
    lights.lightObjects = {cornerObj, corridorObj};
    root.AddComponent<CellVisual>().lightController = lights;

    // Everything here reads the final walls and the turned trap objects.
    cell.CellStart.AddListener(corner, [l = &corner] { l->ActivateLight(); });
    cell.CellStart.AddListener(corridor, [l = &corridor] { l->ActivateLight(); });
    cell.CellStart.AddListener(lights, [l = &lights] { l->Turn(); });
    cell.CellStart.AddListener(decoration, [d = &decoration] { d->MazeBuilded(); });
    // The spikes hide once the cell has turned them to their wall.
    cell.CellStart.AddListener(spikes, [s = &spikes] { s->Setup(); });
    // Stays the last call, because the coin spot adds its own CellStart listener and that has to
    // come after those above.
    AddCoinSpot(root, cell, c.coinSpot);
}

}  // namespace

platform::Template MakeCellTemplate(const ContentFile& maze) {
    // The look is read here and captured by value, so a bad key throws while the template is made,
    // not in the middle of building a maze, and the template does not depend on `maze` staying
    // alive.
    return platform::Template(
        "Cell", [look = ReadCellLook(maze)](SceneObject& root) { BuildCell(root, look); });
}

void ConfigureMazeGenerator(MazeGenerator& generator, const ContentFile& maze) {
    // ReadCellLook reads this same key for walls and floor, so the generator's spacing and the
    // size of the built cells agree.
    generator.cellSize = maze.Get<float>("generator/cellSize");
    generator.CellsPerCall = maze.Get<int>("generator/cellsPerCall");
    if (generator.CellsPerCall < 1)
        throw ContentError(maze.name() + ": key 'generator/cellsPerCall' must be at least 1");
    generator.disableCellSprite = maze.Get<bool>("generator/disableCellSprite");
    generator.SelfBuild = maze.Get<bool>("generator/selfBuild");
    // Comes last, so an error in the cell's part of the file is thrown after the settings above
    // have already been stored in the generator.
    generator.cellTemplate = MakeCellTemplate(maze);
}

}  // namespace game
