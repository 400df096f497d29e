#include "maze/ZoneWarning.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bots/AnnouncerUI.h"
#include "maze/RedSquare.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kPi = 3.14159265358979f;

/// One dash: a quad from `from`, `length` along `along`, `width` towards `inward`.
void AddDash(platform::Mesh& mesh, Vec2 from, Vec2 along, Vec2 inward, float length, float width) {
    const int base = static_cast<int>(mesh.vertices.size());
    const Vec2 to = from + along * length;
    for (Vec2 p : {from, to, to + inward * width, from + inward * width})
        mesh.vertices.push_back({p.x, p.y, 0});
    for (int k : {0, 1, 2, 0, 2, 3}) mesh.triangles.push_back(base + k);
}

}  // namespace

WarnedSteps WarnedStepsAt(int step, float phaseLeft, const std::vector<float>& timePerShrink,
                          float lead) {
    const int steps = static_cast<int>(timePerShrink.size());
    if (step >= steps) return {};
    // The running step is warned of until it ends; later ones once they are `lead` away.
    WarnedSteps w{std::max(step, 0), step};
    float until = phaseLeft;  // seconds before step j begins
    for (int j = step + 1; j < steps && until <= lead; ++j) {
        w.last = j;
        until += timePerShrink[j];
    }
    return w;
}

void AddDashedSquare(platform::Mesh& mesh, Vec2 centre, Vec2 size, float dash, float gap,
                     float width) {
    const float hw = std::fabs(size.x) / 2, hh = std::fabs(size.y) / 2;
    const float w = std::min(width, std::min(hw, hh));
    struct Side {
        Vec2 corner, along, inward;
        float length;
    };
    // Clockwise from the top-left corner; each side starts where the last one ended.
    const Side sides[4] = {{{-hw, hh}, {1, 0}, {0, -1}, 2 * hw},
                           {{hw, hh}, {0, -1}, {-1, 0}, 2 * hh},
                           {{hw, -hh}, {-1, 0}, {0, 1}, 2 * hw},
                           {{-hw, -hh}, {0, 1}, {1, 0}, 2 * hh}};
    const float period = std::max(dash + gap, 1e-3f);
    for (const Side& s : sides) {
        const int n = std::max(1, static_cast<int>(std::lround(s.length / period)));
        const float stretched = s.length / static_cast<float>(n);
        const float length = stretched * dash / period;
        for (int k = 0; k < n; ++k)
            AddDash(mesh, centre + s.corner + s.along * (stretched * static_cast<float>(k)),
                    s.along, s.inward, length, w);
    }
}

void ZoneWarning::LateUpdate() {
    const WarnedSteps now = Now();
    for (int j = announced; j <= now.last; ++j) Announce(j);
    if (!(now == shown)) Draw(now);
    Flash(now.any());
}

WarnedSteps ZoneWarning::Now() {
    if (!zone || !zone->running()) return {};
    const RedSquare& z = *zone;
    // Only the steps that will run: both lists must have an entry.
    const size_t steps = std::min(z.TimePerShrink.size(), z.ShrinkToSize.size());
    times_.assign(z.TimePerShrink.begin(), z.TimePerShrink.begin() + static_cast<long>(steps));
    return WarnedStepsAt(z.step, z.phaseLeft, times_, lead);
}

void ZoneWarning::Announce(int step) {
    announced = step + 1;
    if (announcer) announcer->AddAnnounce(text, {textColor.r, textColor.g, textColor.b, 0});
    platform::Audio::Play("zoneWarning");
    platform::EventLog::Write("zoneWarning", {{"step", step}});
}

void ZoneWarning::Draw(WarnedSteps steps) {
    shown = steps;
    if (!outline) return;
    auto* filter = outline->GetComponent<platform::MeshFilter>();
    if (!filter) return;
    if (!filter->mesh) filter->mesh = std::make_shared<platform::Mesh>();
    platform::Mesh& mesh = *filter->mesh;
    mesh.Clear();
    if (!zone) return;
    // Targets are local scales: the zone's parent scales them to the world.
    const platform::Transform& tf = zone->transform();
    const Vec3 parent = tf.parent() ? tf.parent()->lossyScale() : Vec3{1, 1, 1};
    const Vec3 c = tf.position();
    // The dashes are laid out in world units: the outline's object stands at the origin.
    outline->transform().SetPosition({0, 0, 0});
    for (int j = steps.first; j <= steps.last; ++j) {
        const Vec3 target = zone->ShrinkToSize[static_cast<size_t>(j)];
        AddDashedSquare(mesh, {c.x, c.y}, {target.x * parent.x, target.y * parent.y}, dash, gap,
                        width);
    }
}

void ZoneWarning::Flash(bool on) {
    if (!timerText) return;
    platform::Color& colour = timerText->color;
    if (on && !flashing_) {
        flashing_ = true;
        flashTime_ = 0;
        restAlpha_ = colour.a;
    }
    if (!on) {
        if (flashing_) colour.a = restAlpha_;
        flashing_ = false;
        return;
    }
    // Full at the start of each flash, dimmest halfway through it.
    const float wave = 0.5f + 0.5f * std::cos(2 * kPi * flashHz * flashTime_);
    colour.a = restAlpha_ * (flashMinAlpha + (1 - flashMinAlpha) * wave);
    flashTime_ += platform::Time::deltaTime();
}

}  // namespace game
