#include "platform/Time.h"

#include "platform/Engine.h"

namespace platform {
namespace {
Engine::Clock& C() { return Engine::Current().clock(); }
}  // namespace

float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float Time::deltaTime() { return C().inPhysicsStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
double Time::time() { return C().time; }
double Time::realtimeSinceStartup() { return C().realtime; }
long Time::frameCount() { return C().frame; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps > 0 ? fps : 30; }

}  // namespace platform
