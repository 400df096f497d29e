#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

namespace game {

/// The main menu's choice of the next round's difficulty, shown on a label. The scene keeps
/// the choice for this run only: the save file's format has no place for it.
class DifficultyChoice : public platform::Component {
public:
    int difficulty = 1;
    int minDifficulty = 1;
    int maxDifficulty = 30;
    std::string format = "Level {}";  ///< {} is the difficulty
    platform::Ref<platform::Text> label;
    /// Invoked with the new difficulty after each change.
    platform::Event<int> OnChanged;

    void OnFirstUpdate() override { Show(); }
    void OnClick_Harder() { Change(+1); }
    void OnClick_Easier() { Change(-1); }

private:
    void Change(int by);
    void Show();
};

}  // namespace game
