#pragma once
// The tutorial's lessons. Each shows its texts one after another for fixed real seconds while
// game time stands still, fences the player in with walls and opens one when it is over.
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "scenes/TutorialLesson.h"

namespace game {

using ObjectRef = platform::Ref<platform::SceneObject>;

/// The joystick lesson, run as the tutorial starts.
class StartTutorialTrigger : public TutorialLesson {
public:
    ObjectRef _text1, _text2, _text3, _joystick;

    void OnCreate() override { StartRoutine(Lesson()); }
    void OnTriggerStart(platform::Collider2D&) override {}

protected:
    platform::Routine Lesson() override;
    const char* LessonName() const override { return "StartTutorialTrigger"; }
};

/// The coin lesson: the second wall opens once the round's money reaches 7.
class FirstTutorialTrigger : public TutorialLesson {
public:
    ObjectRef _text1, _text2, _text3, _moneyUI, _blockWall1, _blockWall2;

protected:
    platform::Routine Lesson() override;
    const char* LessonName() const override { return "FirstTutorialTrigger"; }
};

/// A lesson of texts alone.
class SecondTutorialTrigger : public TutorialLesson {
public:
    ObjectRef _text1, _text2, _wall1, _wall2;

protected:
    platform::Routine Lesson() override;
    const char* LessonName() const override { return "SecondTutorialTrigger"; }
};

/// The bot and the ability.
class ThirdTutorialTrigger : public TutorialLesson {
public:
    ObjectRef _text1, _text2, _text3, _text4, _wall1, _wall2, _enemy, _ability;

protected:
    platform::Routine Lesson() override;
    const char* LessonName() const override { return "ThirdTutorialTrigger"; }
};

}  // namespace game
