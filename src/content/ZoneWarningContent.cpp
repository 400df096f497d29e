#include "content/ZoneWarningContent.h"

#include <memory>
#include <string>

#include "bots/AnnouncerUI.h"
#include "content/LevelContent.h"
#include "content/MazeContent.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "maze/ZoneWarning.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

using platform::ContentError;
using platform::ContentFile;

const std::string kKey = "zone/warning/";

float Positive(const ContentFile& f, const std::string& name, bool zeroAllowed) {
    const float v = f.Get<float>(kKey + name);
    if (v < 0 || (v == 0 && !zeroAllowed))
        throw ContentError(f.name() + ": key '" + kKey + name + "' must be " +
                           (zeroAllowed ? "0 or more" : "more than 0"));
    return v;
}

}  // namespace

void ConfigureZoneWarning(ZoneWarning& warning, const ContentFile& f) {
    warning.lead = Positive(f, "leadSeconds", true);
    // A dash of nothing would fill the edge with countless quads.
    warning.dash = Positive(f, "dash", false);
    warning.gap = Positive(f, "gap", true);
    warning.width = Positive(f, "width", false);
    warning.flashHz = Positive(f, "flashHz", true);
    warning.flashMinAlpha = f.Get<float>(kKey + "flashMinAlpha");
    warning.text = f.Get<std::string>(kKey + "text");
    warning.textColor = ReadColor(f, kKey + "textColor");
}

void JoinZoneWarning(const Level& level) {
    const ContentFile f = ContentFile::Load("level");
    platform::SceneObject& obj = platform::SceneObject::Create("Zone Warning");
    obj.AddComponent<platform::MeshFilter>().mesh = std::make_shared<platform::Mesh>();
    auto& outline = obj.AddComponent<platform::MeshRenderer>();
    outline.color = ReadColor(f, kKey + "color");
    outline.sortingLayer = f.Get<std::string>(kKey + "sortingLayer");
    outline.sortingOrder = f.Get<int>(kKey + "sortingOrder");
    outline.unlit = true;  // it must read in the dark, like the edge

    auto& warning = obj.AddComponent<ZoneWarning>();
    ConfigureZoneWarning(warning, f);
    warning.zone = level.zone;
    if (level.timer) warning.timerText = level.timer->Text;
    warning.announcer = platform::FindObjectOfType<AnnouncerUI>();
    warning.outline = outline;
}

}  // namespace game
