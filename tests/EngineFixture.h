#pragma once
// A fresh engine per test, stepped with a fixed dt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace testing_support {

inline constexpr double kDt = 1.0 / 60.0;

/// Writes "<label><call>" to a log for each lifecycle call it gets (create, enable, disable,
/// destroy); the log must outlive the engine (EngineTest's does).
class LifecycleRecorder : public platform::Component {
public:
    explicit LifecycleRecorder(std::vector<std::string>* log, std::string label = "")
        : log_(log), label_(std::move(label)) {}
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroy() override { Add("destroy"); }

protected:
    void Add(const char* what) { log_->push_back(label_ + what); }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Random::InitState(1234); }
    void Step(int frames = 1, double dt = kDt) { engine.StepFrames(frames, dt); }

    std::vector<std::string> log;  // outlives the engine: components may write to it at teardown
    platform::Engine engine;
};

}  // namespace testing_support
