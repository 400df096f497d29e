#include "scenes/TimeScale.h"

#include "platform/Time.h"
#include "platform/tools/EventLog.h"

namespace game {

void SetTimeScale(float value, std::string_view by) {
    platform::Time::SetTimeScale(value);
    platform::EventLog::Write("timeScale", {{"value", value}, {"by", by}});
}

}  // namespace game
