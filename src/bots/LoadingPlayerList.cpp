/*
 * Copies the nickname pool on creation, then a routine moves names at random from that copy to the
 * used list, with a short wait before each. Every draw also adds a row to the screen when a
 * template is set, and PlayersLoaded fires after the last turn.
 */
#include "bots/LoadingPlayerList.h"

#include "bots/NickNamesContainer.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Text.h"

namespace game {

void LoadingPlayerList::OnCreate() {
    if (auto* pool = platform::FindObjectOfType<NickNamesContainer>())
        unUsedNickNames = pool->NickNames;
    StartRoutine(Fill());
}

platform::Routine LoadingPlayerList::Fill() {
    for (int i = 0; i < kListed; ++i) {
        co_await platform::WaitSeconds{platform::Random::Range(0.1f, 0.3f)};
        AddPlayer();
    }
    // Fires even when the pool ran dry: the level waits for it to become ready.
    PlayersLoaded.Invoke();
}

void LoadingPlayerList::AddPlayer() {
    if (unUsedNickNames.empty()) {
        // Range(0, 0) would hand out index 0 of an empty list.
        if (!warnedEmpty_) platform::Log::Error("LoadingPlayerList: the nickname pool is empty");
        warnedEmpty_ = true;
        return;
    }
    const int k = platform::Random::Range(0, static_cast<int>(unUsedNickNames.size()));
    // The name leaves the pool as it is drawn, so none is listed twice unless the pool itself
    // repeats it.
    std::string name = std::move(unUsedNickNames[k]);
    unUsedNickNames.erase(unUsedNickNames.begin() + k);
    UsedNickNames.push_back(name);
    listedNames.push_back(name);

    if (playerCellTemplate) {
        // The count before this name is its index: n = 4 goes to column 1 of row 1, at (150, -50).
        const int n = playerCount;
        auto& row = platform::Instantiate(playerCellTemplate, {}, 0, &sceneObject());
        row.transform().SetLocalPosition(
            {static_cast<float>(n % 3) * 150.f, static_cast<float>(n / 3) * -50.f, 0});
        if (!row.children().empty())
            if (auto* label = row.children().front()->GetComponent<platform::Text>())
                label->text = name;
    }
    ++playerCount;
    platform::EventLog::Write("listed", {{"name", name}});
}

}  // namespace game
