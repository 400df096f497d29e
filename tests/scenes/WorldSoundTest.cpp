// Sounds of the maze are heard only where the camera looks.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/render/Camera.h"
#include "scenes/WorldSound.h"

namespace {

using testing_support::EngineTest;

// The audio is shared by the whole process, so it is reset before and after.
TEST_F(EngineTest, WorldSound_OnlyWhatIsOnScreenIsHeard) {
    platform::Audio::Reset();
    platform::Audio::Register("thud", std::vector<float>(441, 0.5f));
    platform::Camera::CreateMain(5);
    struct Case {
        platform::Vec3 where;
        bool heard;
    };
    // A spot 5.5 up is still heard; one 40 up or 30 to the left is not.
    for (Case c : {Case{{0, 0, 0}, true}, Case{{0, 5.5f, 0}, true}, Case{{0, 40, 0}, false},
                   Case{{-30, 0, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.where.x << "," << c.where.y);
        game::PlayIfSeen("thud", c.where);
        EXPECT_EQ(platform::Audio::TheMixer().activeVoices(), c.heard ? 1 : 0);
        // Mixing 44100 samples plays the 441 of the thud to their end, so no voice is left to be
        // counted in the next case.
        std::vector<float> drain(44100);
        platform::Audio::TheMixer().Mix(drain.data(), 44100);
    }
    platform::Audio::Reset();
}

}  // namespace
