#pragma once
#include <vector>

#include "platform/Template.h"

namespace game {

/// The character templates, character 0 first, from assets/content/characters.json.
/// NOTE: placeholders (a named sprite tagged "Player") until the player's components exist;
/// the real characters replace them here.
std::vector<platform::Template> CharacterTemplates();

}  // namespace game
