// The interface tools: scripts of timed actions and the dump of the controls on screen, read
// and played by the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "app/UiScript.h"
#include "profile/PlayerData.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;
using app::ParseUiScript;
using app::UiAction;
using testing_support::Profile;
using testing_support::ProgramRun;
using testing_support::ReadBytes;
using testing_support::ReadJsonLines;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteBytes;

/// The program headless, run inside `dir`.
ProgramRun Program(const std::string& args, const fs::path& dir) {
    return RunProgram("--headless " + args, dir);
}

void WriteText(const fs::path& p, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // program is started to read it.
    std::ofstream(p) << text;
}

}  // namespace

// Eleven lines give nine actions, since the comment and the blank line are skipped. Two actions
// may share a time, as pause and resume do at 2, and a carriage return at the end of a line must
// be dropped, or quit would seem to have something after it.
TEST(UiScript, ReadsEveryAction) {
    std::string error;
    auto actions = ParseUiScript(
        "# a comment\n"
        "\n"
        "0 click ShopButton\n"
        "0.5 click Money Label\n"
        "1 drag Joystick -40 25.5 0.75\n"
        "1 key Tab\n"
        "1.25 key 7\n"
        "2 pause\n"
        "2 resume\n"
        "3 screenshot out dir/shop.png\n"
        "4 quit\r\n",
        "test.txt", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 9u);
    const auto& a = *actions;
    EXPECT_EQ(a[0].kind, UiAction::Kind::Click);
    EXPECT_EQ(a[0].name, "ShopButton");
    // A control's name runs to the end of the line, spaces included.
    EXPECT_EQ(a[1].name, "Money Label");
    EXPECT_DOUBLE_EQ(a[1].at, 0.5);
    EXPECT_EQ(a[2].kind, UiAction::Kind::Drag);
    EXPECT_EQ(a[2].name, "Joystick");
    // A drag takes its last three words as the two offsets and the duration in seconds.
    EXPECT_FLOAT_EQ(a[2].offset.x, -40);
    EXPECT_FLOAT_EQ(a[2].offset.y, 25.5f);
    EXPECT_DOUBLE_EQ(a[2].seconds, 0.75);
    EXPECT_EQ(a[3].key, platform::Key::Tab);
    // A digit names the key of the number row.
    EXPECT_EQ(a[4].key, platform::Key::Alpha7);
    EXPECT_EQ(a[5].kind, UiAction::Kind::Pause);
    EXPECT_EQ(a[6].kind, UiAction::Kind::Resume);
    EXPECT_EQ(a[7].kind, UiAction::Kind::Screenshot);
    EXPECT_EQ(a[7].name, "out dir/shop.png");
    EXPECT_EQ(a[8].kind, UiAction::Kind::Quit);
    EXPECT_EQ(a[8].line, 11);
}

TEST(UiScript, ABadLineIsNamedWithItsNumber) {
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"click ShopButton", "time"},
        {"-1 click ShopButton", "time"},
        {"nan quit", "time"},
        {"1", "no action"},
        {"1 click", "name of a control"},
        {"1 tap ShopButton", "unknown action 'tap'"},
        {"1 drag Stick 10 20", "DX DY SECONDS"},
        {"1 drag Stick 10 x 1", "DX DY SECONDS"},
        {"1 key F13", "key name"},
        {"1 quit now", "nothing after"},
        {"1 screenshot", "file name"},
        {"0.5 pause", "before the line above"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_FALSE(ParseUiScript(std::string("1 click A\n") + c.line + "\n", "s.txt", error));
        // The message has the form file:line: 'text', for instance s.txt:2: '1 tap ShopButton',
        // with the reason checked separately below.
        EXPECT_NE(error.find("s.txt:2: '" + std::string(c.line) + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(UiScript, Program_ABadLineExitsWithCodeTwoNamingIt) {
    TempDir dir;
    // The first line is valid, so a program that played actions while still reading would already
    // have begun before it met "wiggle".
    WriteText(dir.path() / "bad.txt", "0.5 click ShopButton\n1 wiggle\n");
    ProgramRun r = Program(
        "--data-dir " + dir.path().string() + " --ui-script " + (dir.path() / "bad.txt").string(),
        dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("bad.txt:2: '1 wiggle'"), std::string::npos) << r.err;
    // An ordinary run creates the save, so its absence shows that the script was refused before
    // the game got that far.
    EXPECT_FALSE(fs::exists(dir.path() / game::SaveSystem::kFileName)) << "nothing ran";

    ProgramRun missing = Program("--ui-script " + (dir.path() / "none.txt").string(), dir.path());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

// A player with 150 coins opens the shop, steps to the next character and presses buy twice.
TEST(UiScript, Program_BuyingInTheShopThroughTheInterface) {
    // The two purses sit on either side of the price of 150. With exactly 150 the wallet drops to
    // 0, the second character becomes owned and the profile's second value moves from 0 to 1; with
    // 149 nothing changes.
    const struct {
        uint32_t money;
        game::PlayerData after;
    } cases[] = {
        {150, Profile(0, 1, {true, true, false, false})},
        {149, Profile(149, 0, {true, false, false, false})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        TempDir dir;
        const fs::path save = dir.path() / game::SaveSystem::kFileName;
        WriteBytes(save, game::EncodePlayerData(Profile(c.money, 0, {true, false, false, false})));
        // Kept as raw bytes, so the poor player's save can be compared exactly and not just by its
        // decoded values.
        const auto before = ReadBytes(save);
        // The run needs all its steps in this order: the shop opens first, the arrow moves off the
        // character already owned, and quit comes after the second press so that both presses are
        // played.
        WriteText(dir.path() / "buy.txt",
                  "0.2 click ShopButton\n"
                  "0.5 click RightArrow\n"
                  "2 click BuyButton\n"
                  "2.5 click BuyButton\n"
                  "3 quit\n");
        ProgramRun r = Program("--data-dir " + dir.path().string() + " --ui-script " +
                                   (dir.path() / "buy.txt").string() + " --event-log " +
                                   (dir.path() / "events.jsonl").string() + " --dump-ui " +
                                   (dir.path() / "ui.json").string(),
                               dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("Negative Money!!! "), std::string::npos) << r.err;
        EXPECT_EQ(testing_support::ReadSave(dir.path()), c.after);
        if (c.money == 149) {
            EXPECT_EQ(ReadBytes(save), before) << "the save is as it was";
        }

        int clicked = 0, buys = 0, spends = 0;
        for (const nlohmann::json& e : ReadJsonLines(dir.path() / "events.jsonl")) {
            // Only clicks that reached a control are counted; one that found nothing is logged
            // without clicked being true.
            if (e["event"] == "click" && e["clicked"] == true) ++clicked;
            if (e["event"] == "buy") ++buys;
            if (e["event"] == "wallet" && e["call"] == "SpendMoney") ++spends;
        }
        // Bought: the buy control gives way to the choose control, so the second press finds
        // nothing to press. Too poor: both presses reach the control and buy nothing.
        EXPECT_EQ(clicked, c.money == 150 ? 3 : 4);
        // A buy event records the press, not a purchase: the poor player causes two of them and no
        // SpendMoney, so the refusal comes before the wallet is asked to pay.
        EXPECT_EQ(buys, c.money == 150 ? 1 : 2);
        EXPECT_EQ(spends, c.money == 150 ? 1 : 0);

        auto ui = nlohmann::json::parse(std::ifstream(dir.path() / "ui.json"));
        // Gives a copy of the first control with that name, or null when the dump has none. The
        // checks below use null to tell a control that is absent from one that is listed but not
        // visible, as the menu's title is. Reading a field of a null result yields null, so a
        // missing control fails its comparison instead of throwing.
        auto find = [&ui](const std::string& name) {
            for (const auto& e : ui)
                if (e["name"] == name) return e;
            return nlohmann::json();
        };
        ASSERT_FALSE(find("LeftArrow").is_null());
        EXPECT_EQ(find("LeftArrow")["kind"], "button");
        EXPECT_EQ(find("LeftArrow")["visible"], true);
        // Exactly one of the two controls is in the dump: choose after a purchase, buy otherwise.
        // The buy control stays pressable even when the player cannot afford the price.
        EXPECT_EQ(find(c.money == 150 ? "ChooseButton" : "BuyButton")["interactable"], true);
        EXPECT_TRUE(find(c.money == 150 ? "BuyButton" : "ChooseButton").is_null());
        if (c.money == 149) {
            // The control shows the price, one coin more than this player has.
            EXPECT_EQ(find("BuyButton")["text"], "150");
        }
        // The menu's own controls are under the shop's panel while it is open.
        EXPECT_EQ(find("Title")["visible"], false);
    }
}
