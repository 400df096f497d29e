#include "scenes/DifficultyChoice.h"

#include <algorithm>

#include "platform/ui/Text.h"

namespace game {

void DifficultyChoice::Change(int by) {
    const int next = std::clamp(difficulty + by, minDifficulty, maxDifficulty);
    if (next == difficulty) return;
    difficulty = next;
    Show();
    OnChanged.Invoke(difficulty);
}

void DifficultyChoice::Show() {
    if (!label) return;
    std::string text = format;
    if (auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, std::to_string(difficulty));
    label->text = text;
}

}  // namespace game
