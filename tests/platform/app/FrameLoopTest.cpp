// The frame loop driver, headless and in a window drawn by the off-screen video driver.
#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/render/Pixels.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
class QuitLog : public Component {
public:
    explicit QuitLog(std::vector<std::string>* log) : log_(log) {}
    void Update() override { ++frames; }
    void OnApplicationQuit() override { log_->push_back("quit"); }
    int frames = 0;

private:
    std::vector<std::string>* log_;
};

/// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            ::unsetenv(name_);
        else
            ::setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};
}  // namespace

TEST_F(EngineTest, FrameLoop_RunsTheFramesThenTheQuitCalls) {
    struct Case {
        const char* what;
        bool window;
    };
    const Case cases[] = {{"headless", false}, {"window", true}};
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    for (const Case& c : cases) {
        log.clear();
        auto& probe = SceneObject::Create("probe").AddComponent<QuitLog>(&log);
        auto shot = std::filesystem::temp_directory_path() /
                    ("mazerace-loop-" + std::to_string(::getpid()) + ".png");
        LoopSettings s;
        s.window = c.window;
        s.width = 200;
        s.height = 300;
        s.frames = 4;
        s.screenshot = shot.string();
        ASSERT_EQ(RunFrameLoop(engine, s), 0) << c.what;
        EXPECT_EQ(probe.frames, 4) << c.what;
        EXPECT_EQ(log, std::vector<std::string>{"quit"}) << c.what;
        Pixels px = Pixels::LoadPng(shot.string());
        EXPECT_EQ(px.width(), 200) << c.what;
        EXPECT_EQ(px.height(), 300) << c.what;
        std::filesystem::remove(shot);
        Destroy(probe.sceneObject());
        Step();
    }
}

TEST_F(EngineTest, FrameLoop_DisplayFoundOnlyWhenOneIsThereOrAsked) {
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        EXPECT_TRUE(DisplayAvailable());  // asked for by name
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!display && !wayland && !std::getenv("SDL_VIDEODRIVER")) {
        EXPECT_FALSE(DisplayAvailable());
    }
}
