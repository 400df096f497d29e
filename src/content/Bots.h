#pragma once
// The bots' content: the bot template per behaviour and ability, the roster per difficulty,
// the nickname pool, the loading list and the banner, from assets/content/bots.json.
#include <string>
#include <vector>

#include "bots/EnemyAI.h"
#include "platform/Content.h"
#include "platform/Template.h"

namespace game {

struct Level;

/// One entry of a roster: how many bots of one behaviour with one ability.
struct RosterEntry {
    EnemyAI::Behaviors behaviour = EnemyAI::Behaviors::Agressive;
    std::string ability;  ///< "dash", "freeze" or "hypnotize"
    int count = 0;
};

/// The roster for `difficulty`: the entry of the largest difficulty listed that is not above
/// it. Throws ContentError for unknown behaviours or abilities, or more than 27 bots.
std::vector<RosterEntry> ReadRoster(const platform::ContentFile& bots, int difficulty);

/// A bot of `behaviour` with `ability`, `index` choosing its colour. Reads `bots` once.
platform::Template MakeBotTemplate(const platform::ContentFile& bots, EnemyAI::Behaviors behaviour,
                                   const std::string& ability, int index);

/// The spawner's list for `difficulty`: one template per bot, entries in roster order.
std::vector<platform::Template> BotTemplates(const platform::ContentFile& bots, int difficulty);

/// Joins the bots to the level: the nickname pool, the loading list (which the level waits
/// for), the spawner on the level-ready event and the banner.
void JoinBots(const Level& level);

}  // namespace game
