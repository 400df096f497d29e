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

void JoinZoneWarning(const Level& level) {
    const platform::ContentFile f = platform::ContentFile::Load("level");
    const std::string key = "zone/warning/";
    platform::SceneObject& obj = platform::SceneObject::Create("Zone Warning");
    obj.AddComponent<platform::MeshFilter>().mesh = std::make_shared<platform::Mesh>();
    auto& outline = obj.AddComponent<platform::MeshRenderer>();
    outline.color = ReadColor(f, key + "color");
    outline.sortingLayer = f.Get<std::string>(key + "sortingLayer");
    outline.sortingOrder = f.Get<int>(key + "sortingOrder");
    outline.unlit = true;  // it must read in the dark, like the edge

    auto& warning = obj.AddComponent<ZoneWarning>();
    warning.zone = level.zone;
    if (level.timer) warning.timerText = level.timer->Text;
    warning.announcer = platform::FindObjectOfType<AnnouncerUI>();
    warning.outline = outline;
    warning.lead = f.Get<float>(key + "leadSeconds");
    warning.dash = f.Get<float>(key + "dash");
    warning.gap = f.Get<float>(key + "gap");
    warning.width = f.Get<float>(key + "width");
    warning.flashHz = f.Get<float>(key + "flashHz");
    warning.flashMinAlpha = f.Get<float>(key + "flashMinAlpha");
    warning.text = f.Get<std::string>(key + "text");
    warning.textColor = ReadColor(f, key + "textColor");
    if (warning.lead < 0 || warning.dash <= 0 || warning.gap < 0 || warning.width <= 0)
        throw platform::ContentError(f.name() +
                                     ": key 'zone/warning' needs leadSeconds >= 0, "
                                     "dash > 0, gap >= 0 and width > 0");
}

}  // namespace game
