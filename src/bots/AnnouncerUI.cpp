/*
 * Turns bot deaths and escapes into banner text. Each announcement pushes one text and one colour,
 * and Update takes both fronts together once the current message has run out, so the two queues
 * must keep equal lengths.
 */
#include "bots/AnnouncerUI.h"

#include <cmath>

#include "bots/EnemySpawner.h"
#include "platform/Time.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Text.h"
#include "round/Exit.h"

namespace game {

void AnnouncerUI::EnemyEscapedAnnounce() {
    if (!Exit) return;
    AddAnnounce(Exit->nickName + " has escaped!", {escapeColor.r, escapeColor.g, escapeColor.b, 0});
}

void AnnouncerUI::EnemyDeathAnnounce() {
    if (!EnemySpawner) return;
    AddAnnounce(EnemySpawner->lastDied + " has died!",
                {deathColor.r, deathColor.g, deathColor.b, 0});
}

void AnnouncerUI::AddAnnounce(const std::string& text, platform::Color color) {
    CQueue.push_back(color);
    Queue.push_back(text);
}

void AnnouncerUI::OnCreate() {
    if (Text) Text->color = platform::Color{0, 0, 0, 0};
}

void AnnouncerUI::Update() {
    if (!Text) return;
    platform::Text& label = *Text;
    if (time > 0) {
        // Opacity is a triangle over the message's life. With a timer of 5 it is 0 at 5 seconds
        // left, 1 at 2.5 and back to 0 at the end.
        label.color.a = 1 - std::fabs(2 * time / timer - 1);
        time -= platform::Time::deltaTime();
        return;
    }
    label.color.a = 0;
    if (Queue.empty()) return;
    time = timer;
    label.text = Queue.front();
    label.color = CQueue.front();
    Queue.erase(Queue.begin());
    CQueue.erase(CQueue.begin());
    shown.push_back({label.text, platform::Time::time()});
    platform::EventLog::Write("banner", {{"text", label.text}});
}

}  // namespace game
