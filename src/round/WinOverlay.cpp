/*
 * Turns the exit's delayed call into an Escaped outcome by passing the holder to the shared
 * EndRound.
 */
#include "round/WinOverlay.h"

#include "platform/Log.h"
#include "round/RoundEnd.h"

namespace game {

void WinOverlay::EndGame() {
    if (!InfoHolder) {
        platform::Log::Error("WinOverlay.EndGame: no InfoHolder to write the escape into");
        return;
    }
    EndRound(*InfoHolder, game::InfoHolder::PlayerTypes::Escaped);
}

}  // namespace game
