#pragma once
// A fresh engine per test, stepped with a fixed dt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace testing_support {

inline constexpr double kDt = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Random::InitState(1234); }
    void Step(int frames = 1, double dt = kDt) { engine.StepFrames(frames, dt); }

    std::vector<std::string> log;  // outlives the engine: components may write to it at teardown
    platform::Engine engine;
};

}  // namespace testing_support
