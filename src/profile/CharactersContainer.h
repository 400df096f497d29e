#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Template.h"

namespace game {

/// The character templates, in character-number order: entry i is character i.
class CharactersContainer : public platform::Component {
public:
    std::vector<platform::Template> Characters;
};

}  // namespace game
