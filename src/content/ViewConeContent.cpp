#include "content/ViewConeContent.h"

#include <string>
#include <vector>

#include "bots/FieldOfView.h"
#include "bots/WatchedBotReveal.h"
#include "content/LevelContent.h"
#include "platform/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraFollow.h"

namespace game {
namespace {

using platform::ContentError;
using platform::ContentFile;

platform::Color ReadColor(const ContentFile& f, const std::string& key) {
    const auto text = f.Get<std::string>(key);
    const auto c = platform::Color::FromHexString(text);
    if (!c || text.empty() || text[0] != '#')
        throw ContentError(f.name() + ": key '" + key + "' is \"" + text +
                           "\", expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *c;
}

uint32_t ReadLayerMask(const ContentFile& f, const std::string& key) {
    uint32_t mask = 0;
    for (int layer : f.Get<std::vector<int>>(key)) {
        if (layer < 0 || layer > 31)
            throw ContentError(f.name() + ": key '" + key + "' holds layer " +
                               std::to_string(layer) + ", expected layers 0 to 31");
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

void ConfigureFieldOfView(FieldOfView& fov, const ContentFile& f) {
    fov.viewRadius = f.Get<float>("fieldOfView/viewRadius");
    fov.viewAngle = f.Get<float>("fieldOfView/viewAngle");
    fov.obstacleMask = ReadLayerMask(f, "fieldOfView/obstacleLayers");
    fov.meshResolution = f.Get<float>("fieldOfView/meshResolution");
    fov.edgeResolveIterations = f.Get<int>("fieldOfView/edgeResolveIterations");
    fov.edgeDstThreshold = f.Get<float>("fieldOfView/edgeDstThreshold");
    if (!(fov.viewAngle >= 0 && fov.viewAngle <= 360))
        throw ContentError(f.name() + ": key 'fieldOfView/viewAngle' expected 0 to 360 degrees");
    // The sweep divides its width by the number of steps: at least one is needed.
    if (!(fov.viewAngle * fov.meshResolution >= 0.5f))
        throw ContentError(f.name() +
                           ": keys 'fieldOfView/viewAngle' x 'fieldOfView/meshResolution' must "
                           "make at least one step");
}

FieldOfView& AddViewCone(platform::SceneObject& character, const ContentFile& f) {
    // The holder sits at the character's origin with no turn or scale of its own: the vertices
    // are in the character's local space.
    auto& holder = platform::SceneObject::Create("View", &character);
    holder.SetActive(false);
    auto& filter = holder.AddComponent<platform::MeshFilter>();
    auto& renderer = holder.AddComponent<platform::MeshRenderer>();
    renderer.drawFill = false;
    renderer.isMask = true;
    renderer.lightsDarkness = true;
    renderer.lightColor = ReadColor(f, "viewMesh/lightColor");

    auto& fov = character.AddComponent<FieldOfView>();
    fov.SetEnabled(false);
    ConfigureFieldOfView(fov, f);
    fov.meshObject = holder;
    fov.viewMeshFilter = filter;
    return fov;
}

void JoinViewCone(const Level& level) {
    auto& spectator = level.camera->AddComponent<WatchedBotReveal>();
    spectator.follow = level.camera->GetComponent<CameraFollow>();
}

}  // namespace game
