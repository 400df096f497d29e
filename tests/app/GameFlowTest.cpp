// The shipped interface scripts played by the real program, read back from its event log: a
// first start through every screen of a round, and the tutorial to its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "platform/render/Pixels.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProgramRun;
using testing_support::ReadJsonLines;
using testing_support::RunProgram;
using testing_support::TempDir;

constexpr double kFrame = 1.0 / 30;  // headless frames; a real window is paced at the same rate

const std::string kScripts = MAZERACE_SCRIPTS_DIR;

struct Played {
    int code = -1;
    std::vector<json> events;
    std::string err;

    std::vector<json> Named(const std::string& event) const {
        std::vector<json> out;
        for (const json& e : events)
            if (e["event"] == event) out.push_back(e);
        return out;
    }
};

/// The program run inside `dir` (its screenshots land there), `window` under a private X
/// server, else headless; the event log read back.
Played Play(const fs::path& dir, const std::string& args, bool window) {
    // Display numbers from the process id: runs of other suites at the same time start
    // their own servers, and two taking the same free number at once would fail one of them.
    const std::string launcher = window
                                     ? "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
                                           " -s '-screen 0 1280x1024x24' "
                                     : "";
    fs::remove(dir / "events.jsonl");
    const ProgramRun run = RunProgram(std::string(window ? "" : "--headless ") +
                                          "--mute --data-dir data --event-log events.jsonl " + args,
                                      dir, "", launcher);
    Played r;
    r.code = run.code;
    r.err = run.err;
    r.events = ReadJsonLines(dir / "events.jsonl");
    return r;
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

/// A picture of a drawn screen: the full window, and more than a handful of colours.
void ExpectDrawnScreen(const fs::path& png) {
    SCOPED_TRACE(png.filename().string());
    const platform::Pixels px = platform::Pixels::LoadPng(png.string());
    ASSERT_EQ(px.width(), 540);
    ASSERT_EQ(px.height(), 960);
    std::set<uint32_t> colours;
    for (int y = 0; y < px.height(); y += 5)
        for (int x = 0; x < px.width(); x += 5) {
            const auto p = px.at(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 20u);
}

std::vector<int> SceneOrder(const Played& r) {
    std::vector<int> out;
    for (const json& e : r.Named("scene")) out.push_back(e["index"]);
    return out;
}

}  // namespace

TEST(GameFlow, Program_FirstStartThroughEveryScreenOfARoundAndBack) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        if (window && !HaveXvfb()) {
            if (std::getenv("CI")) ADD_FAILURE() << "xvfb-run is needed for the window run";
            continue;
        }
        TempDir dir;
        const Played r = Play(dir.path(), "--ui-script '" + kScripts + "/flow.ui'", window);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.Named("firstStart").size(), 1u);
        const auto clicks = r.Named("click");
        EXPECT_EQ(clicks.size(), 10u);
        for (const json& c : clicks) EXPECT_EQ(c["clicked"], true) << c.dump();
        EXPECT_EQ(SceneOrder(r), (std::vector<int>{0, 1, 0}));

        // Paused, the round's clock stands still until the resume control; then the pause
        // screen's way out to the menu. The level was ready before the first pause.
        const auto scales = r.Named("timeScale");
        ASSERT_EQ(scales.size(), 4u);
        for (size_t i = 0; i < scales.size(); ++i) {
            EXPECT_EQ(scales[i]["value"], i % 2 == 0 ? 0.0 : 1.0) << scales[i].dump();
            EXPECT_EQ(scales[i]["by"], "PauseOverlay");
        }
        EXPECT_DOUBLE_EQ(scales[1]["game"].get<double>(), scales[0]["game"].get<double>());
        // Sent to the home screen while paused: saved, and still paused on coming back.
        const auto saves = r.Named("save");
        int pauseSaves = 0;
        for (const json& s : saves)
            if (s["reason"] == "pause") {
                ++pauseSaves;
                EXPECT_GT(s["real"].get<double>(), scales[0]["real"].get<double>());
                EXPECT_LT(s["real"].get<double>(), scales[1]["real"].get<double>());
            }
        EXPECT_EQ(pauseSaves, 1);
        EXPECT_GT(scales[1]["real"].get<double>(), scales[0]["real"].get<double>() + 1.5);
        const auto ready = r.Named("levelReady");
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_LT(ready[0]["real"].get<double>(), scales[0]["real"].get<double>());

        ASSERT_FALSE(r.events.empty());
        const json& last = r.events.back();
        EXPECT_EQ(last["event"], "save");
        EXPECT_EQ(last["reason"], "quit");
        EXPECT_EQ(last["ok"], true);
        EXPECT_EQ(last["scene"], 0);

        for (const char* shot :
             {"flow-1-offer.png", "flow-2-menu.png", "flow-3-shop.png", "flow-4-menu-again.png",
              "flow-5-loading.png", "flow-6-round.png", "flow-7-paused.png", "flow-8-resumed.png",
              "flow-9-watching-a-rival.png", "flow-10-menu-after-round.png"})
            ExpectDrawnScreen(dir.path() / shot);

        // The profile exists now: a second start is no first start and offers nothing.
        const Played again = Play(dir.path(), "--frames 20 --dump-ui ui.json", window);
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_TRUE(again.Named("firstStart").empty());
        const json ui = json::parse(std::ifstream(dir.path() / "ui.json"));
        bool play = false;
        for (const json& e : ui) {
            EXPECT_NE(e["name"], "TutorialOfferYes");
            play = play || e["name"] == "PlayButton";
        }
        EXPECT_TRUE(play);
    }
}

TEST(GameFlow, Program_TutorialScriptPlaysEveryLessonOnItsTimelineToTheMenu) {
    TempDir dir;
    const Played r = Play(dir.path(), "--ui-script '" + kScripts + "/tutorial.ui'", false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(SceneOrder(r), (std::vector<int>{0, 3, 0}));

    // Real seconds of each step from its lesson's first; the coin lesson's last two wait for
    // the seventh coin, so they are timed from it.
    std::map<std::string, std::vector<json>> steps;
    for (const json& e : r.Named("lesson")) steps[e["trigger"]].push_back(e);
    const struct {
        const char* trigger;
        std::vector<double> at;
    } timelines[] = {
        {"StartTutorialTrigger", {0, 3, 6, 9}},
        {"FirstTutorialTrigger", {0, 5, 8}},
        {"SecondTutorialTrigger", {0, 5, 8}},
        {"ThirdTutorialTrigger", {0, 3, 8, 11, 14}},
    };
    for (const auto& t : timelines) {
        SCOPED_TRACE(t.trigger);
        const auto& s = steps[t.trigger];
        ASSERT_GE(s.size(), t.at.size());
        for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i]["step"], i + 1) << "each once";
        const double start = s[0]["real"];
        for (size_t i = 0; i < t.at.size(); ++i)
            EXPECT_NEAR(s[i]["real"].get<double>() - start, t.at[i], kFrame + 1e-6) << i + 1;
        // The texts are read in stopped time: the game clock stands from the first step to
        // the last one of the lesson's opening.
        EXPECT_DOUBLE_EQ(s[t.at.size() - 1]["game"].get<double>(), s[0]["game"].get<double>());
    }
    const auto& coins = steps["FirstTutorialTrigger"];
    ASSERT_EQ(coins.size(), 5u);
    double seventh = -1;
    for (const json& c : r.Named("coin"))
        if (c["by"] == "player" && c["roundMoney"] == 7) seventh = c["real"];
    ASSERT_GE(seventh, 0) << "the seventh coin";
    EXPECT_NEAR(coins[3]["real"].get<double>(), seventh, 1e-9);
    EXPECT_NEAR(coins[4]["real"].get<double>() - seventh, 3, kFrame + 1e-6);

    // Out through the exit: saved, and the menu three real seconds after the finish began.
    const auto finish = r.Named("tutorialFinish");
    ASSERT_EQ(finish.size(), 1u);
    const double finished = finish[0]["real"];
    EXPECT_GT(finished, steps["ThirdTutorialTrigger"].back()["real"].get<double>());
    const auto scenes = r.Named("scene");
    EXPECT_NEAR(scenes.back()["real"].get<double>() - finished, 3, kFrame + 1e-6);
    bool saved = false;
    for (const json& s : r.Named("save"))
        saved = saved || (s["reason"] == "save" && s["real"].get<double>() > finished);
    EXPECT_TRUE(saved);
}
