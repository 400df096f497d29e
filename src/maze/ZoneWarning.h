#pragma once
// Warns of the zone's next shrink, so that the player can read where safety will be: from
// `lead` seconds before each step until that step ends, the step's target edge is drawn as a
// dashed outline, the countdown's label flashes, and the banner says so once per step.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Mesh;
class MeshRenderer;
class Text;
}  // namespace platform

namespace game {

class AnnouncerUI;
class RedSquare;

/// The zone's steps whose warning shows, first to last; none when first > last.
struct WarnedSteps {
    int first = 0;
    int last = -1;
    bool any() const { return first <= last; }
    bool operator==(const WarnedSteps&) const = default;
};

/// Which warnings show while the zone's routine runs: step i's from `lead` seconds before it
/// begins until it ends. `step` is the running step (-1: counting down) and `phaseLeft` the
/// seconds left of it; steps follow one another without a pause, `timePerShrink` long each.
WarnedSteps WarnedStepsAt(int step, float phaseLeft, const std::vector<float>& timePerShrink,
                          float lead);

/// Dashes along the inside of the square edge of `size` around `centre`, `width` thick, each
/// side starting on a corner (clockwise) so that every corner reads. Dash and gap are stretched
/// a little so that each side holds a whole number of them.
void AddDashedSquare(platform::Mesh& mesh, platform::Vec2 centre, platform::Vec2 size, float dash,
                     float gap, float width);

class ZoneWarning : public platform::Component {
public:
    platform::Ref<RedSquare> zone;
    platform::Ref<platform::Text> timerText;        ///< the countdown's label: it flashes
    platform::Ref<AnnouncerUI> announcer;           ///< the banner; none in a scene without it
    platform::Ref<platform::MeshRenderer> outline;  ///< with a MeshFilter; holds the dashes
    float lead = 5;                                 ///< seconds of warning before a step
    float dash = 0.6f;                              ///< world units of a dash
    float gap = 0.4f;                               ///< world units between dashes
    float width = 0.12f;                            ///< world units across a dash
    float flashHz = 2;                              ///< the label's flashes a second
    float flashMinAlpha = 0.2f;                     ///< the label's opacity at the dim of a flash
    std::string text = "The zone is closing!";
    platform::Color textColor{1, 0.84f, 0.04f, 1};

    /// Steps announced so far: each step's banner, sound and log line come once.
    int announced = 0;
    /// The steps outlined now.
    WarnedSteps shown;

    void LateUpdate() override;

private:
    WarnedSteps Now();
    void Announce(int step);
    void Draw(WarnedSteps steps);
    void Flash(bool on);

    std::vector<float> times_;  // kept to spare an allocation a frame
    float flashTime_ = 0;
    float restAlpha_ = 1;
    bool flashing_ = false;
};

}  // namespace game
