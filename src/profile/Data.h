#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

/// The player's lasting profile, on the profile object "Data" that survives every scene load.
/// At creation it reads the save file (writing the default profile first when there is none),
/// hands the money to the wallet and builds the stored character copy; it saves again when
/// the application is paused or quits.
class Data : public platform::Component {
public:
    uint32_t Money = 0;      ///< as last loaded, or last copied from the wallet
    uint32_t Character = 0;  ///< index into CharactersContainer::Characters
    /// Entry i is true when character i is owned. Kept at the length the save file gave it:
    /// characters past its end are not owned (see IsUnlocked).
    std::vector<bool> UnlockedCharacters{true, false, false, false};
    /// Invoked at creation when no save file exists yet: the first start.
    platform::Event<> OnFirstAppEnter;

    /// Whether character `i` is owned; false past the end of the flags.
    bool IsUnlocked(uint32_t i) const;
    /// Marks character `i` owned or not, lengthening the flags with false when needed.
    void SetUnlocked(uint32_t i, bool owned);

    /// Rebuilds the stored character copy from the chosen template: the old copies stop being
    /// children at once (destroyed at frame end) and the new one, named and tagged "Player"
    /// and switched off, is the profile object's first child when this returns. A choice past
    /// the templates plays as character 0 and is kept as it is, so saves write it back.
    void LoadCharacter();
    /// Copies the wallet's amount into Money.
    void UpdateValues();

    /// Saves the scene's profile now, if there is one: called where coins are banked or
    /// spent, so that what the player earned outlives a crash or a closed browser tab (the
    /// pause and quit saves may never come). The file is written off the frame; the pause and
    /// quit saves wait for it.
    static void SaveProgress(const char* reason);

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SaveNow(const char* reason);
};

}  // namespace game
