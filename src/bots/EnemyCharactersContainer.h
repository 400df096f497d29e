#pragma once
// Holder of the bot templates, for scenes that want them in one place. Nothing reads it.
#include <vector>

#include "platform/Component.h"
#include "platform/Template.h"

namespace game {

class EnemyCharactersContainer : public platform::Component {
public:
    std::vector<platform::Template> characters;
};

}  // namespace game
