#pragma once
// The pool of nicknames the loading list draws from.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

class NickNamesContainer : public platform::Component {
public:
    /// Scene-set; the loading list needs at least 27.
    std::vector<std::string> NickNames;
};

}  // namespace game
