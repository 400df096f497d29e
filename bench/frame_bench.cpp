// Per-frame cost of the engine loop itself: idle components and waiting routines.
#include <benchmark/benchmark.h>

#include "platform/Platform.h"

namespace {

class Idle : public platform::Component {};

/// Overrides Update, so the loop must call it every frame.
class Ticker : public platform::Component {
public:
    long ticks = 0;
    void Update() override { ++ticks; }
};

class Looper : public platform::Component {
public:
    long steps = 0;
    platform::Routine Loop() {
        while (true) {
            ++steps;
            co_await platform::NextFrame{};
        }
    }
    void OnCreate() override { StartRoutine(Loop()); }
};

void BM_FrameLoop(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    const bool ticking = state.range(2) != 0;
    platform::Engine engine;
    auto& root = platform::SceneObject::Create("root");
    for (int i = 0; i < idle; ++i) {
        auto& obj = platform::SceneObject::Create("idle", &root);
        if (ticking) obj.AddComponent<Ticker>();
        else obj.AddComponent<Idle>();
    }
    for (int i = 0; i < routines; ++i)
        platform::SceneObject::Create("looper", &root).AddComponent<Looper>();
    engine.StepFrames(3, 1.0 / 30.0);  // warm-up: first updates done
    for (auto _ : state) engine.Step(1.0 / 30.0);
    state.SetLabel(std::to_string(idle) + (ticking ? " updating" : " idle") + " components, " +
                   std::to_string(routines) + " routines");
}

}  // namespace

BENCHMARK(BM_FrameLoop)
    ->Args({10000, 1000, 0})
    ->Args({10000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({10000, 1000, 1})
    ->Unit(benchmark::kMicrosecond);

/// Components waiting on switched-off objects (a maze's hidden traps) must cost a frame nothing.
void BM_FrameLoopSwitchedOff(benchmark::State& state) {
    const int waiting = static_cast<int>(state.range(0));
    platform::Engine engine;
    auto& root = platform::SceneObject::Create("root");
    for (int i = 0; i < waiting; ++i) {
        auto& obj = platform::SceneObject::Create("off", &root);
        obj.SetActive(false);
        obj.AddComponent<Idle>();
    }
    engine.StepFrames(3, 1.0 / 30.0);
    for (auto _ : state) engine.Step(1.0 / 30.0);
    state.SetLabel(std::to_string(waiting) + " components switched off");
}

BENCHMARK(BM_FrameLoopSwitchedOff)->Arg(100000)->Unit(benchmark::kMicrosecond);
