#pragma once
// The loading screen's list of racers: 27 nicknames drawn from the pool, one every 0.1-0.3 s,
// in three columns. The listed names later name the bots.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace game {

class LoadingPlayerList : public platform::Component {
public:
    static constexpr int kListed = 27;

    /// Invoked once, in the frame the 27th name is listed.
    platform::Event<> PlayersLoaded;
    int playerCount = 0;
    /// One row; its first child carries the name's label. Rows are placed from local (0, 0).
    platform::Template playerCellTemplate;
    std::vector<std::string> unUsedNickNames;
    /// Listed names in listing order; the spawner takes the bots' names out of this very list.
    std::vector<std::string> UsedNickNames;

    /// Every name listed, in listing order, kept whole for the tools (UsedNickNames is
    /// emptied by the spawner).
    std::vector<std::string> listedNames;

    /// Lists one more name. With the pool empty it logs and lists nothing.
    void AddPlayer();

    void OnCreate() override;

private:
    platform::Routine Fill();
    bool warnedEmpty_ = false;
};

}  // namespace game
