/*
 * Watches one round from outside and writes its record as a JSON line. InstallRoundRecorder ties a
 * shared Recorder to three sources: event log lines fill in the counts and the outcome, logged
 * errors mark the round as failed, and the frame hooks measure time and catch a hang. The round
 * opens at the first load of the game scene and closes at the first roundEnd after it. The
 * returned function must run after the loop, as it detaches the listeners, reads the final wallet
 * and the save file, and writes the result.
 */
#include "app/RoundRecorder.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "app/RoundRecord.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/app/FrameLoop.h"
#include "platform/physics/Physics2D.h"
#include "platform/storage/SafeFile.h"
#include "platform/tools/EventLog.h"
#include "player/PlayerHealth.h"
#include "profile/Data.h"
#include "profile/MoneyManager.h"
#include "profile/PlayerData.h"
#include "profile/SaveSystem.h"
#include "round/Coin.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
using platform::EventLog;

// The layer saws and spikes are on: what the player touches when a trap kills it.
constexpr uint32_t kTrapsLayer = 14;

// 0 when no MoneyManager is found, which looks the same as an empty wallet.
int64_t Wallet() {
    auto* wallet = platform::FindObjectOfType<game::MoneyManager>();
    return wallet ? wallet->Money() : 0;
}

bool InGame() {
    return platform::SceneManager::GetActiveScene().buildIndex() == game::kGameScene;
}

// Shared by the event listener, the log sink, the frame hooks and the finishing function, each
// holding a shared_ptr, so it lives as long as any of them can call it.
struct Recorder {
    std::string path;
    std::shared_ptr<bool> ok;
    RoundRecord record;
    // inRound and ended only ever go from false to true, which limits a run to one recorded round.
    // countCoins is a request that the next AfterFrame serves and clears.
    bool inRound = false, ended = false, countCoins = false;
    double startTime = 0;
    long startFrame = 0;
    // Counts timed frames only, for the hang check; record.frames comes from the engine's frame
    // counter instead.
    int gameFrames = 0;
    std::vector<double> ms;
    // Decided in BeforeFrame and reused in AfterFrame, so the frame in which the round ends is
    // still measured.
    bool timing = false;
    Clock::time_point frameStart;
    int logSink = -1;

    // Fields are read with defaults, so an event line that lacks one doesn't throw. A coin not
    // marked "player" goes to the bots.
    void OnEvent(std::string_view event, const EventLog::Fields& line) {
        // Later loads of the game scene are ignored, so the start time and the opening wallet stay
        // those of the first.
        if (event == "scene" && line.value("index", -1) == game::kGameScene && !inRound) {
            inRound = true;
            startTime = platform::Time::time();
            startFrame = platform::Time::frameCount();
            record.walletBefore = Wallet();
        } else if (event == "levelReady") {
            countCoins = true;  // after this frame, once the cells that hold none are gone
        } else if (event == "coin") {
            (line.value("by", "") == "player" ? record.coinsByPlayer : record.coinsByBots)++;
        } else if (event == "death" && line.value("who", "") == "Player") {
            record.deathCause = DeathCause(line.value("cause", ""));
        } else if (event == "deathDecision" && line.value("offer", false)) {
            record.reviveOffered = true;
        } else if (event == "revive") {
            ++record.revives;
            // The player lives on, so the earlier cause no longer explains the outcome; a second
            // death sets it anew.
            record.deathCause.reset();
        } else if (event == "botEscaped") {
            ++record.botsEscaped;
        } else if (event == "botDeath") {
            ++record.botsDied;
        } else if (event == "roundEnd" && inRound && !ended) {
            ended = true;
            record.escaped = line.value("outcome", "") == "Escaped";
            record.coins = line.value("money", 0);
            if (record.escaped) record.deathCause.reset();
            record.gameSeconds = platform::Time::time() - startTime;
            record.frames = static_cast<int>(platform::Time::frameCount() - startFrame);
            // Read now, while the round's player can still be found; without one maxHealth stays
            // 0.
            if (auto* player = platform::FindWithTag("Player"))
                if (auto* health = player->GetComponent<game::PlayerHealth>())
                    record.maxHealth = health->MaxHealth;
        }
    }

    static std::string DeathCause(const std::string& how) {
        // The zone kills at once; health runs out on a trap or at the zone's edge.
        if (how == "DeathImmediate") return "zone";
        // Depends on where the player stands when the event arrives, so it has to run inside the
        // event and not later. The mask has a single bit set, so only colliders on the traps layer
        // count.
        platform::SceneObject* player = platform::FindWithTag("Player");
        if (player && platform::Physics2D::OverlapCircle(player->transform().position().xy(), 0.3f,
                                                         1u << kTrapsLayer))
            return "trap";
        return "zone";
    }

    void BeforeFrame() {
        timing = inRound && !ended && InGame();
        // The limit is 15 * 60 * 30 = 27000 frames, so the 27001st timed frame trips it. An error
        // already recorded is kept, and the test on it also stops the quit from being requested
        // again each frame.
        if (timing && ++gameFrames > kHangFrames && record.error.empty()) {
            record.error = "hang: the round ran over 15 minutes of game time";
            platform::Engine::Current().RequestQuit();
        }
        // Taken last, so the checks above aren't part of the measured time.
        frameStart = Clock::now();
    }

    void AfterFrame() {
        if (timing)
            ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        // Coins picked up before this count are no longer among the objects, so they are added
        // back: 40 left, 1 taken by the player and 2 by bots make 43 placed.
        if (countCoins) {
            countCoins = false;
            record.coinsPlaced =
                static_cast<int>(platform::FindObjectsOfType<game::Coin>().size()) +
                record.coinsByPlayer + record.coinsByBots;
        }
    }

    void Finish() {
        // Detached first, so nothing logged during the steps below changes the record.
        EventLog::SetListener(nullptr);
        platform::Log::RemoveSink(logSink);
        record.walletAfter = Wallet();
        // A character fixed by the round setup wins over the one stored in Data.
        if (auto* data = platform::FindObjectOfType<game::Data>())
            record.character =
                static_cast<int>(game::TheRoundSetup().character.value_or(data->Character));
        if (!ms.empty()) {
            std::vector<double> sorted = ms;
            std::sort(sorted.begin(), sorted.end());
            double sum = 0;
            for (double v : sorted) sum += v;
            record.msMean = sum / static_cast<double>(sorted.size());
            // The index is size * 99 / 100 in whole numbers: 200 samples give sorted[198], and a
            // single sample gives sorted[0].
            record.msP99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
            record.msMax = sorted.back();
        }
        // An error found earlier, such as a hang, is the better reason and isn't replaced.
        if (!ended && record.error.empty()) record.error = "the round did not end";
        Json j = ToJson(record);
        // ToJson keeps only whether a revive was used; FromJson prefers this count when it is
        // there.
        j["revives"] = record.revives;
        j["savedWallet"] = nullptr;
        // Has to come before the read, so that the file is compared with the wallet after pending
        // saves are done.
        game::SaveSystem::WaitForSaves();
        if (auto bytes = platform::SafeFile::Read(game::SaveSystem::SavePath(),
                                                  game::SaveSystem::kMaxFileBytes))
            if (auto saved = game::DecodePlayerData(*bytes)) j["savedWallet"] = saved->Money;
        std::ofstream out(path);
        out << j.dump() << "\n";
        // A path that can't be opened leaves the stream failed, so it is caught here as well. ok
        // is only ever lowered, never set to true.
        if (!out || !record.error.empty()) *ok = false;
    }
};

}  // namespace

std::function<void()> InstallRoundRecorder(platform::LoopSettings& loop, const std::string& path,
                                           uint64_t seed, std::shared_ptr<bool> ok) {
    auto r = std::make_shared<Recorder>();
    r->path = path;
    r->ok = std::move(ok);
    r->record.seed = seed;
    r->record.difficulty = game::TheRoundSetup().difficulty;
    // Room for 8192 samples up front, so that ordinary rounds don't reallocate while frames are
    // being timed.
    r->ms.reserve(8192);
    EventLog::SetListener(
        [r](std::string_view event, const EventLog::Fields& line) { r->OnEvent(event, line); });
    // An error the game logs is a fault the round ran into, even when it played on.
    r->logSink = platform::Log::AddSink([r](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error && r->record.error.empty())
            r->record.error = "error logged: " + std::string(text);
    });
    // Last, so that the frame's time is the engine's alone.
    platform::AddBeforeFrame(loop, [r](int) { r->BeforeFrame(); });
    // The hook already installed is copied and called after the recorder's own, so its work stays
    // out of the frame time. It may be empty, hence the check.
    auto after = loop.afterFrame;
    loop.afterFrame = [r, after](int frame) {
        r->AfterFrame();
        if (after) after(frame);
    };
    return [r] { r->Finish(); };
}

}  // namespace app
