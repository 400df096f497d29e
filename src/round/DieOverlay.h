#pragma once
// The player's death: the play-time controls go, and three real seconds later either the one
// revive of this scene is offered (while the zone's countdown still runs) or the round ends.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class InfoHolder;

/// Sits on an object that none of its own lists hide: hiding it would stop its routine.
class DieOverlay : public platform::Component {
public:
    platform::Ref<InfoHolder> _infoHolder;
    platform::Ref<platform::SceneObject> _content;  ///< the revive offer, hidden at creation
    platform::Ref<platform::SceneObject> _ability;  ///< the ability button
    std::vector<platform::Ref<platform::SceneObject>> _objs;  ///< hidden while dead
    bool _routineIsRunning = false;
    bool _adUsed = false;                         ///< the offer has been shown in this scene
    platform::Ref<platform::SceneObject> player;  ///< the character, set on death

    void OnCreate() override;
    /// Listens to the player's death (added at spawn). One death routine at a time.
    void OnPlayerDeath();
    /// The advert's reward: the player back at a fresh spawn point with full health. Acts only
    /// while the offer shows.
    void Revive();
    /// Ends the round as a death (the offer's decline, or no offer to make).
    void EndGame();

    /// The offer is on screen.
    bool OfferShown() const;
    /// While the offer shows, the zone's countdown reaching 0 closes it as a decline: a player
    /// revived once the zone shrinks could stand outside it, where nothing would kill them.
    void Update() override;

private:
    platform::Routine DeathRoutine();
};

}  // namespace game
