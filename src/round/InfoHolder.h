#pragma once
// The round's outcome, carried from the game scene into the results screen.
#include <cstdint>

#include "platform/Component.h"

namespace game {

/// Sits alone on a root object of the game scene (only a root can survive a scene load). The
/// newest one wins: at creation it destroys every other InfoHolder, so the one carried out of
/// the last round goes as soon as the next game scene makes its own.
class InfoHolder : public platform::Component {
public:
    enum class PlayerTypes : int32_t { Died = 0, Escaped = 1 };

    PlayerTypes playerState = PlayerTypes::Died;
    int32_t Money = 0;  ///< the round's money at the round's end

    /// Copies the scene's round money into Money (as a signed 32-bit number).
    void SaveData();

    /// Set by the ending that asked for the results screen: no later ending may rewrite it.
    bool ended() const { return ended_; }
    void MarkEnded() { ended_ = true; }
    /// Set once the results screen has paid this outcome out: it is never paid twice.
    bool paid() const { return paid_; }
    void MarkPaid() { paid_ = true; }

    void OnCreate() override;

private:
    bool ended_ = false;
    bool paid_ = false;
};

/// "Died" or "Escaped".
const char* PlayerTypeName(InfoHolder::PlayerTypes type);

}  // namespace game
