// Cost of the zone's warning in a frame: the largest level's zone (difficulty 30) in the last
// seconds of its first step, so that both the first and the second step's edges are outlined,
// against the same frame with the warning left out. Step only (every run pays it), then drawn
// off screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "maze/RedSquare.h"
#include "maze/ZoneWarning.h"
#include "platform/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlRenderer.h"

namespace {

using namespace platform;

/// A 256-unit zone whose first step (to 72 units) has 2 s left; the second goes to 48.
void BuildZone(bool warned) {
    auto& zoneObj = SceneObject::Create("RedSquare");
    zoneObj.transform().SetLocalScale({256, 256, 1});
    auto& zone = zoneObj.AddComponent<game::RedSquare>();
    zone.StartingTime = 0;
    zone.TimePerShrink = {1000, 1000};
    zone.ShrinkToSize = {{72, 72, 1}, {48, 48, 1}};
    zone.Setup();
    if (warned) {
        auto& obj = SceneObject::Create("Zone Warning");
        obj.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>();
        auto& outline = obj.AddComponent<MeshRenderer>();
        outline.unlit = true;
        auto& warning = obj.AddComponent<game::ZoneWarning>();
        warning.zone = zone;
        warning.outline = outline;
        warning.lead = 1001;  // the second step is within the lead from the start
        warning.dash = 0.7f;
        warning.gap = 0.45f;
        warning.width = 0.14f;
    }
    // On the first target's edge, as a player fleeing the zone would see it.
    Camera::CreateMain(9).transform().SetLocalPosition({34, 0, -10});
}

void BM_ZoneWarningStep(benchmark::State& state) {
    Engine engine;
    BuildZone(state.range(0) != 0);
    engine.Step(1.0 / 30);
    for (auto _ : state) engine.Step(1.0 / 30);
    state.SetLabel(state.range(0) ? "two edges outlined" : "no warning");
}
BENCHMARK(BM_ZoneWarningStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ZoneWarningDrawn(benchmark::State& state) {
    Engine engine;
    BuildZone(state.range(0) != 0);
    auto& renderer = engine.GetOrAddSubsystem<SdlRenderer>();
    if (!renderer.OpenHeadless(540, 960)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    engine.Step(1.0 / 30);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.RenderNow());
    state.SetLabel(state.range(0) ? "two edges outlined" : "no warning");
}
BENCHMARK(BM_ZoneWarningDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
