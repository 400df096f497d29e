/*
 * Runs the countdown in a routine started at creation; the object must carry a Text.
 */
#include "scenes/Counter.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

void Counter::OnCreate() {
    text = GetComponent<platform::Text>();
    StartRoutine(CountDown());
}

platform::Routine Counter::CountDown() {
    for (int32_t i = Seconds;; --i) {
        // Tested before drawing, so a negative Seconds completes at once; 2 shows 2, 1, 0 and
        // completes after three seconds.
        if (i < 0) {
            OnCounterComplete.Invoke();
            co_return;
        }
        text->text = std::to_string(i);
        co_await platform::WaitSeconds{1};
    }
}

}  // namespace game
