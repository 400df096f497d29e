#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class InfoHolder;

/// The escape ending.
class WinOverlay : public platform::Component {
public:
    platform::Ref<game::InfoHolder> InfoHolder;

    /// Ends the round as Escaped and loads the results screen.
    void EndGame();
};

}  // namespace game
