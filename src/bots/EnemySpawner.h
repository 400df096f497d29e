#pragma once
// Creates the round's bots in one frame, each at a random cell centre with a name taken from
// the loading list, and relays their deaths to whoever listens (the banner).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace game {

class MazeGenerator;
class LoadingPlayerList;

class EnemySpawner : public platform::Component {
public:
    platform::Ref<MazeGenerator> mazeGenerator;
    /// One bot per entry, in list order; an entry may repeat.
    std::vector<platform::Template> EnemyTemplates;
    platform::Ref<game::LoadingPlayerList> LoadingPlayerList;
    /// Names from `nicks` instead of the loading list (test set-ups).
    bool test = false;
    std::vector<std::string> nicks;
    /// The pool bots draw names from, chosen by SpawnEnemy: `nicks`, or the loading list's
    /// own list (never a copy, so names given out leave the list). Null before SpawnEnemy or
    /// without a loading list.
    std::vector<std::string>* nickNames() const;
    std::string lastDied;
    /// Invoked after each bot death, once `lastDied` holds its name.
    platform::Event<> newDeath;

    /// What the tools know of one bot created here, kept after the bot is gone.
    struct SpawnRecord {
        std::string name;
        std::string behaviour, ability;  ///< as the bot was made
        platform::Ref<platform::SceneObject> bot;
        platform::Vec2 spawn;
        /// [game time, x, y] every `kTrackInterval` seconds while the bot exists.
        std::vector<std::array<float, 3>> track;
        bool died = false;
    };
    static constexpr float kTrackInterval = 0.5f;
    std::vector<SpawnRecord> spawned;

    /// The bots' cost per physics step, over the steps since the first bot was made: path
    /// searches of their agents and rays of their eyes. For the tools.
    struct StepCost {
        long steps = 0;
        uint64_t searches = 0, rays = 0;
        uint64_t mostSearches = 0, mostRays = 0;
    };
    StepCost stepCost;

    /// Picks the name pool and creates every bot now; wired to the level-ready event.
    void SpawnEnemy();
    /// Records `nickName` as the last to die and tells the listeners.
    void Died(const std::string& nickName);

    void PhysicsStep() override;

private:
    platform::Routine Spawn();
    platform::Routine Track();
    void SpawnOne(const platform::Template& tpl);
    static void LogSpawn(const platform::SceneObject& bot, const std::string& name);
    bool poolChosen_ = false;
    bool poolIsNicks_ = false;
    bool tracking_ = false;
    uint64_t searchesBefore_ = 0, raysBefore_ = 0;
};

}  // namespace game
