#include "scenes/TutorialLesson.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/tools/EventLog.h"
#include "scenes/TimeScale.h"

namespace game {

void TutorialLesson::OnTriggerStart(platform::Collider2D& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    auto* area = GetComponent<platform::BoxCollider2D>();
    // A lesson runs once: its area is off for good once the player has walked in.
    if (!area->enabled()) return;
    area->SetEnabled(false);
    StartRoutine(Lesson());
}

void TutorialLesson::Freeze(bool frozen) const {
    SetTimeScale(frozen ? 0.f : 1.f, LessonName());
}

void TutorialLesson::Step(int step) const {
    platform::EventLog::Write("lesson", {{"trigger", LessonName()}, {"step", step}});
}

void TutorialLesson::SetShown(const platform::Ref<platform::SceneObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace game
