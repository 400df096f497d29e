#pragma once
// What the tutorial's lessons share: a box trigger that only the player's character springs,
// once, and the steps of showing and hiding scene objects on a real-time timeline.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace game {

class TutorialLesson : public platform::Component {
public:
    void OnTriggerStart(platform::Collider2D& other) override;

protected:
    /// The lesson itself, started once by the first contact of the player.
    virtual platform::Routine Lesson() = 0;
    /// The trigger's name in the event log.
    virtual const char* LessonName() const = 0;

    static void Show(const platform::Ref<platform::SceneObject>& o) { SetShown(o, true); }
    static void Hide(const platform::Ref<platform::SceneObject>& o) { SetShown(o, false); }
    /// Stops or resumes game time, as the texts are read.
    void Freeze(bool frozen) const;
    /// Logs `lesson` {trigger, step}: a step of this lesson's timeline began.
    void Step(int step) const;

private:
    static void SetShown(const platform::Ref<platform::SceneObject>& o, bool shown);
};

}  // namespace game
