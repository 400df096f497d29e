#include "scenes/TargetFrames.h"

#include "platform/Time.h"

namespace game {

void TargetFrames::OnCreate() {
    platform::Time::SetTargetFrameRate(30);
}

}  // namespace game
