#include "scenes/TutorialTriggers.h"

#include "platform/Objects.h"
#include "round/RoundMoney.h"

namespace game {

using platform::WaitRealSeconds;

platform::Routine StartTutorialTrigger::Lesson() {
    Step(1);
    Show(_text1);
    Freeze(true);
    co_await WaitRealSeconds{3};
    Step(2);
    Hide(_text1);
    Show(_text2);
    co_await WaitRealSeconds{3};
    Step(3);
    Hide(_text2);
    Show(_text3);
    Show(_joystick);
    co_await WaitRealSeconds{3};
    Step(4);
    Hide(_text3);
    Freeze(false);
}

platform::Routine FirstTutorialTrigger::Lesson() {
    Step(1);
    Show(_text1);
    Show(_moneyUI);
    Show(_blockWall1);
    Show(_blockWall2);
    Freeze(true);
    co_await WaitRealSeconds{5};
    Step(2);
    Hide(_text1);
    Show(_text2);
    co_await WaitRealSeconds{3};
    Step(3);
    Hide(_text2);
    Freeze(false);
    platform::Ref<RoundMoney> money = platform::FindObjectOfType<RoundMoney>();
    // Seven or more: two coins taken in one frame would jump past exactly 7 and leave the
    // player fenced in for good.
    while (!money || money->Money() < 7) co_await platform::NextFrame{};
    Step(4);
    Show(_text3);
    Freeze(true);
    co_await WaitRealSeconds{3};
    Step(5);
    Hide(_blockWall2);
    Hide(_text3);
    Freeze(false);
}

platform::Routine SecondTutorialTrigger::Lesson() {
    Step(1);
    Freeze(true);
    Show(_text1);
    Show(_wall1);
    Show(_wall2);
    co_await WaitRealSeconds{5};
    Step(2);
    Hide(_text1);
    Show(_text2);
    co_await WaitRealSeconds{3};
    Step(3);
    Hide(_text2);
    Freeze(false);
    Hide(_wall2);
}

platform::Routine ThirdTutorialTrigger::Lesson() {
    Step(1);
    Freeze(true);
    Show(_text1);
    Show(_wall1);
    Show(_wall2);
    co_await WaitRealSeconds{3};
    Step(2);
    Hide(_text1);
    Show(_text2);
    co_await WaitRealSeconds{5};
    Step(3);
    Hide(_text2);
    Show(_text3);
    Show(_enemy);
    co_await WaitRealSeconds{3};
    Step(4);
    Hide(_text3);
    Show(_ability);
    Show(_text4);
    co_await WaitRealSeconds{3};
    Step(5);
    Hide(_text4);
    Freeze(false);
    Hide(_wall2);
}

}  // namespace game
