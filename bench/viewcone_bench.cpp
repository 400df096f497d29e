// The player's view cone in a generated 24 x 24 maze: one rebuild with the character in every
// cell, how well the mesh matches what lies in sight, and a whole headless frame with the cone,
// the lamps and the character's light drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bots/FieldOfView.h"
#include "bots/FieldOfViewCoverage.h"
#include "content/MazeContent.h"
#include "content/ViewConeContent.h"
#include "maze/MazeGenerator.h"
#include "platform/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 24;

struct Round {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    game::MazeGenerator* generator = nullptr;
    game::FieldOfView* fov = nullptr;

    explicit Round(uint64_t seed) {
        Random::InitState(seed);
        auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
        game::ConfigureMazeGenerator(g, ContentFile::Load("maze"));
        bool finished = false;
        g.MazeGenerationFinished.AddListener([&finished] { finished = true; });
        g.GenerateMaze(kSide, kSide);
        engine->StepUntil([&] { return finished; }, 100000);
        engine->Step(1.0 / 30);
        generator = &g;

        // The character as it is after its spawn: scaled 0.1, its light on.
        auto& character = SceneObject::Create("Player");
        character.SetActive(false);
        const auto viewcone = ContentFile::Load("viewcone");
        fov = &game::AddViewCone(character, viewcone);
        character.transform().SetLocalScale({0.1f, 0.1f, 1});
        auto& sprite = character.AddComponent<SpriteRenderer>();
        sprite.sprite = "character";
        sprite.sortingLayer = "Player";
        sprite.size = {5, 5};
        auto& light = SceneObject::Create("Point Light", &character).AddComponent<Light2D>();
        light.outerRadius = 3;
        light.intensity = 0.6f;
        light.shadowMask = fov->obstacleMask;
        character.SetActive(true);
        fov->SetEnabled(true);
        const auto level = ContentFile::Load("level");
        SceneObject::Create("Darkness").AddComponent<AmbientLight2D>().color =
            *Color::FromHexString(level.Get<std::string>("ambient"));
    }

    Vec3 CellCentre(int x, int y) const {
        return generator->CellAt(x, y)->cellObject->transform().position();
    }
};

/// One rebuild with the character at each cell centre. The worst cell is its fastest rebuild
/// over the iterations, so that a busy machine's stalls do not pass for a dear position; the
/// slowest single rebuild is reported beside it.
void BM_ViewConeRebuildInEveryCell(benchmark::State& state) {
    Round round(2024);
    std::vector<double> bestMs(kSide * kSide, 1e9);
    double sumMs = 0, slowestMs = 0;
    long rebuilds = 0, rays = 0, maxRays = 0;
    for (auto _ : state) {
        for (int x = 1; x <= kSide; ++x)
            for (int y = 1; y <= kSide; ++y) {
                round.fov->transform().SetPosition(round.CellCentre(x, y));
                const auto t0 = Clock::now();
                round.fov->LateUpdate();
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                double& best = bestMs[(x - 1) * kSide + (y - 1)];
                best = std::min(best, ms);
                sumMs += ms;
                slowestMs = std::max(slowestMs, ms);
                ++rebuilds;
                rays += round.fov->raysCast();
                maxRays = std::max<long>(maxRays, round.fov->raysCast());
            }
    }
    state.counters["meanMs"] = sumMs / rebuilds;
    state.counters["worstCellMs"] = *std::max_element(bestMs.begin(), bestMs.end());
    state.counters["slowestMs"] = slowestMs;
    state.counters["raysMean"] = static_cast<double>(rays) / rebuilds;
    state.counters["raysMax"] = static_cast<double>(maxRays);
    state.SetLabel("576 cells per iteration");
}
BENCHMARK(BM_ViewConeRebuildInEveryCell)->Unit(benchmark::kMillisecond);

/// Two mazes, the character at every cell centre and at a point off it; samples 0.1 apart.
void BM_ViewConeCoverage(benchmark::State& state) {
    game::ViewCoverage total;
    for (auto _ : state) {
        total = {};
        for (uint64_t seed : {1u, 2u}) {
            Round round(seed);
            for (int x = 1; x <= kSide; ++x)
                for (int y = 1; y <= kSide; ++y)
                    for (Vec3 off : {Vec3{}, Vec3{0.43f, -0.31f, 0}}) {
                        round.fov->transform().SetPosition(round.CellCentre(x, y) + off);
                        round.fov->LateUpdate();
                        total += game::MeasureViewCoverage(*round.fov, 0.1f);
                    }
        }
    }
    state.counters["leftOutPct"] = 100 * total.leftOutShare();
    state.counters["beyondSightPct"] = 100 * total.beyondShare();
    state.counters["samplesInSight"] = static_cast<double>(total.inSight);
}
BENCHMARK(BM_ViewConeCoverage)->Iterations(1)->Unit(benchmark::kSecond);

/// A whole game frame off screen at 540 x 960: the frame's updates (the cone's rebuild
/// included), the visibility pass and the drawing with darkness, lamps, the cone and the
/// character's light, read back.
void BM_HeadlessFrameWithViewCone(benchmark::State& state) {
    Round round(2024);
    auto& camera = Camera::CreateMain(5);
    auto& renderer = round.engine->GetOrAddSubsystem<SdlRenderer>();
    if (!renderer.OpenHeadless(540, 960)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    // A junction-rich spot away from the centre room.
    const Vec3 at = round.CellCentre(7, 9);
    round.fov->transform().SetPosition(at);
    camera.transform().SetPosition({at.x, at.y, -10});
    round.engine->Step(1.0 / 30);
    for (auto _ : state) {
        round.engine->Step(1.0 / 30);
        benchmark::DoNotOptimize(renderer.RenderNow());
    }
    state.counters["rays"] = round.fov->raysCast();
    state.SetLabel("540 x 960, software renderer, with read-back");
}
BENCHMARK(BM_HeadlessFrameWithViewCone)->Unit(benchmark::kMillisecond);

}  // namespace
