#pragma once
// `--dump-round FILE.json`: the live round at the end of the last frame run, group by group.
// Each group belongs to the subsystem that owns it; a moment not reached yet is null. Fields
// are added, never renamed: outside readers rely on them.
#include <string>

#include <nlohmann/json.hpp>

namespace app {

using Json = nlohmann::ordered_json;

/// The whole snapshot: `frame`, `difficulty`, then every group in a fixed order.
Json DumpRound();
/// Writes DumpRound() to `path`; false (with a line on stderr) when it cannot.
bool WriteRoundDump(const std::string& path);

// The groups, one source file per subsystem; each sets its keys (null when not reached).
void DumpLevel(Json& out);    ///< maze, grid, loading, activation, zone, traps
void DumpPlayer(Json& out);   ///< player, camera, abilityButton
void DumpBots(Json& out);     ///< cells, listed, bots, banner, botSteps
void DumpView(Json& out);     ///< view
void DumpEconomy(Json& out);  ///< round

/// A float as the shortest decimal that reads back as it (0.6, not 0.6000000238418579).
double Num(float v);

}  // namespace app
