#include "round/RoundEnd.h"

#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/tools/EventLog.h"

namespace game {

bool EndRound(InfoHolder& holder, InfoHolder::PlayerTypes outcome) {
    // An escape and a death can both end the round before the load takes effect at the
    // frame's end; the first one decides what the results screen shows.
    if (holder.ended()) return false;
    holder.MarkEnded();
    platform::SurviveSceneLoads(holder.sceneObject());
    holder.playerState = outcome;
    holder.SaveData();
    platform::EventLog::Write("roundEnd",
                              {{"outcome", PlayerTypeName(outcome)}, {"money", holder.Money}});
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().buildIndex() + 1);
    return true;
}

}  // namespace game
