// The loading list: 27 names one every 0.1-0.3 s, in three columns, PlayersLoaded with the
// 27th; a pool that runs dry.
#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "bots/LoadingPlayerList.h"
#include "bots/NickNamesContainer.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

using namespace platform;
using game::LoadingPlayerList;
using game::NickNamesContainer;

namespace {

// Runs a loading list against pools of known size and checks both the rows it builds and the
// moment it reports completion. List() creates the pool, instantiates the list from a template and
// listens to PlayersLoaded; the listener copies the count and the clock into the fixture, where
// the tests read them after stepping the engine. The list hands its work out over many frames, so
// nothing can be checked until StepUntil has seen loadedCalls rise. A test that builds a second
// list resets loadedCalls and calls Clear() in between.
class LoadingList : public testing_support::EngineTest {
protected:
    LoadingPlayerList& List(std::vector<std::string> pool) {
        auto& nicks = SceneObject::Create("nicks");
        nicks.AddComponent<NickNamesContainer>().NickNames = std::move(pool);
        // Assigning replaces the earlier entries, so objects of a previous list that Clear() has
        // not destroyed would no longer be tracked.
        made = {&nicks};
        Template list("list", [this](SceneObject& root) {
            auto& l = root.AddComponent<LoadingPlayerList>();
            l.playerCellTemplate = Template("row", [](SceneObject& row) {
                SceneObject::Create("label", &row).AddComponent<Text>();
            });
            l.PlayersLoaded.AddListener([this] {
                ++loadedCalls;
                // listRef is set after Instantiate returns, so this relies on the event firing in
                // a later step and not while the list is being built.
                loadedAtCount = listRef->playerCount;
                loadedAt = Time::time();
            });
        });
        auto& l = *Instantiate(list).GetComponent<LoadingPlayerList>();
        listRef = &l;
        made.push_back(&l.sceneObject());
        return l;
    }
    static std::vector<std::string> Names(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("name" + std::to_string(i));
        return v;
    }
    static std::string Label(const SceneObject& row) {
        return row.children().front()->GetComponent<Text>()->text;
    }

    void Clear() {
        for (SceneObject* o : made) Destroy(*o);
        made.clear();
        Step();
    }

    std::vector<SceneObject*> made;
    LoadingPlayerList* listRef = nullptr;
    int loadedCalls = 0;
    int loadedAtCount = -1;
    double loadedAt = -1;
};

TEST_F(LoadingList, LoadingPlayerList_ListsTwentySevenNamesInThreeColumns) {
    LoadingPlayerList& list = List(Names(27));
    double firstAt = -1;
    // 600 frames of 1/60 s give 10 s, more than the slowest run of 27 * (0.3 + 1/60) = 8.55 s.
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            if (firstAt < 0 && list.playerCount > 0) firstAt = Time::time();
            return loadedCalls > 0;
        },
        600, 1.0 / 60));
    EXPECT_GE(firstAt, 0.1 - 1e-6);
    // A wait can end up to one frame late, hence the extra 1/60 s; the lower bound needs no such
    // allowance.
    EXPECT_LE(firstAt, 0.3 + 1.0 / 60 + 1e-6);
    EXPECT_GE(loadedAt, 27 * 0.1 - 1e-6);
    EXPECT_LE(loadedAt, 27 * (0.3 + 1.0 / 60) + 1e-6);
    EXPECT_EQ(loadedAtCount, 27) << "fires in the frame of the 27th name";

    EXPECT_TRUE(list.unUsedNickNames.empty());
    ASSERT_EQ(list.UsedNickNames.size(), 27u);
    auto sorted = list.UsedNickNames;
    std::sort(sorted.begin(), sorted.end());
    auto all = Names(27);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all) << "each name once";
    EXPECT_NE(list.UsedNickNames, Names(27)) << "drawn at random, not in pool order";

    const auto& rows = list.sceneObject().children();
    ASSERT_EQ(rows.size(), 27u);
    struct Case {
        int n;
        Vec3 at;
    } cases[] = {{0, {0, 0, 0}},   {1, {150, 0, 0}},  {2, {300, 0, 0}},
                 {3, {0, -50, 0}}, {9, {0, -150, 0}}, {26, {300, -400, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(rows[c.n]->transform().localPosition(), c.at) << "row " << c.n;
        EXPECT_EQ(Label(*rows[c.n]), list.UsedNickNames[c.n]);
    }
    Step(120);
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_EQ(list.playerCount, 27);
}

TEST_F(LoadingList, LoadingPlayerList_ShortPoolStopsListingButStillReports) {
    struct Case {
        int pool;
    } cases[] = {{0}, {5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        // A fresh capture for each pool keeps the error count below from including the previous
        // case.
        LogCapture capture;
        loadedCalls = 0;
        LoadingPlayerList& list = List(Names(c.pool));
        ASSERT_TRUE(engine.StepUntil([&] { return loadedCalls > 0; }, 600, 1.0 / 60));
        EXPECT_GE(loadedAt, 27 * 0.1 - 1e-6) << "after all 27 waits";
        EXPECT_EQ(list.playerCount, c.pool);
        EXPECT_EQ(static_cast<int>(list.UsedNickNames.size()), c.pool);
        EXPECT_EQ(static_cast<int>(list.sceneObject().children().size()), c.pool);
        // One error covers the whole shortfall, whether 27 names are lacking or 22.
        EXPECT_EQ(capture.Count(LogLevel::Error, "nickname pool is empty"), 1);
        Clear();
    }
}

}  // namespace
