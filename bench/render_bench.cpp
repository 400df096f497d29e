// Cost of a frame of the largest maze seen by the camera: the visibility pass alone (every
// run pays it), and drawing it off screen at the window's default size.
#include <benchmark/benchmark.h>

#include "platform/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

/// A 28 x 28 maze of 2-unit cells (difficulty 5): a floor tile and two wall pieces per cell,
/// a lamp every fourth cell, 20 characters with name labels.
void BuildMaze() {
    constexpr int kCells = 28;
    // The name serves as both object name and sprite name, and the position is relative to the
    // parent.
    auto sprite = [](SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* layer) {
        auto& o = SceneObject::Create(name, &parent);
        o.transform().SetLocalPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = name;
        sr.size = size;
        sr.sortingLayer = layer;
    };
    auto& maze = SceneObject::Create("Maze");
    for (int x = 0; x < kCells; ++x)
        for (int y = 0; y < kCells; ++y) {
            // Cell centres fall on odd coordinates from -27 to 27, which puts the maze around the
            // origin.
            Vec2 c{2.f * (x - kCells / 2) + 1, 2.f * (y - kCells / 2) + 1};
            auto& cell = SceneObject::Create("Cell", &maze);
            cell.transform().SetLocalPosition(c);
            sprite(cell, "floor", {0, 0}, {2, 2}, "Floor");
            // Only the upper and left walls are placed, as the neighbours supply the other two;
            // the maze's right and bottom edges stay open. The extra 0.1 of length makes the
            // pieces overlap at corners.
            sprite(cell, "wall", {0, 1}, {2.1f, 0.2f}, "Walls");
            sprite(cell, "wall", {-1, 0}, {0.2f, 2.1f}, "Walls");
            // Lamps lie on diagonals, 7 in each column of 28 cells and 196 in all.
            if ((x + y) % 4 == 0) {
                auto& lamp = SceneObject::Create("Lamp", &cell);
                auto& l = lamp.AddComponent<Light2D>();
                l.outerRadius = 2.5f;
                l.computeOnce = true;
            }
        }
    for (int i = 0; i < 20; ++i) {
        auto& bot = SceneObject::Create("Bot");
        // Five columns and four rows, 2 units apart; i / 5 drops the remainder on purpose. Bot 7
        // stands at (0, -2).
        bot.transform().SetLocalPosition({-4.f + (i % 5) * 2, -4.f + (i / 5) * 2, 0});
        auto& sr = bot.AddComponent<SpriteRenderer>();
        sr.sprite = "character";
        sr.size = {0.5f, 0.5f};
        sr.sortingLayer = "Characters";
        // A child of the bot, so the label follows it.
        auto& label = SceneObject::Create("Name", &bot);
        label.transform().SetLocalPosition({0, 0.4f, 0});
        auto& t = label.AddComponent<Text>();
        t.text = "Bot " + std::to_string(i);
        t.fontSize = 24;
    }
    SceneObject::Create("Darkness").AddComponent<AmbientLight2D>();
    Camera::CreateMain(5);
}

void BM_VisibilityPass(benchmark::State& state) {
    Engine engine;
    BuildMaze();
    // An untimed first step keeps one-time work out of the measured frames.
    engine.Step(1.0 / 30);
    for (auto _ : state) engine.Step(1.0 / 30);
    // Fixed text that must follow BuildMaze: 28 * 28 cells with 3 sprites each make 2352, and the
    // 20 bots bring it to 2372. Name labels and lamps are not counted.
    state.SetLabel("2372 renderers, no backend");
}
BENCHMARK(BM_VisibilityPass)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
    Engine engine;
    BuildMaze();
    auto& renderer = engine.GetOrAddSubsystem<SdlRenderer>();
    if (!renderer.OpenHeadless(540, 960)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    engine.Step(1.0 / 30);
    // Only the drawing repeats. The engine is stepped once beforehand and not again, so every
    // iteration renders the same moment and update cost stays out of the figure.
    for (auto _ : state) benchmark::DoNotOptimize(renderer.RenderNow());
    state.SetLabel("540 x 960, software renderer, with read-back");
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
