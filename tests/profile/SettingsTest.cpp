// The player's settings file: kept apart from the save, read back as written, never lost when
// damaged.
#include "profile/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;
using game::Settings;
using game::StickSide;

namespace {

// Points the settings at the temporary data folder of ProfileTest and puts shared state back
// afterwards. TheSettings, Audio and Haptics outlive a single test, so without the resets one
// test's muted sound would reach the next.
class SettingsTest : public ProfileTest {
protected:
    void TearDown() override {
        game::TheSettings() = Settings{};
        Audio::Reset();
        Haptics::Reset();
    }
    void WriteText(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // a Load on the next line sees the whole text.
        std::ofstream(dir.path() / "settings.json", std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(SettingsTest, Settings_RoundTripThroughTheirOwnFile) {
    const Settings cases[] = {
        {},
        {false, true, true, StickSide::Left},
        {true, false, false, StickSide::Right},
        {false, false, false, StickSide::Right},
    };
    for (const Settings& s : cases) {
        SCOPED_TRACE(s.ToJson());
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(Settings::Load(), s);
        // A file that Save wrote must never be taken for a damaged one by Load.
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }
    EXPECT_EQ(Settings::Path(), dir.path() / "settings.json");
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "the save file is not touched";
    EXPECT_FALSE(std::filesystem::exists(SafeFile::TemporaryPath(Settings::Path())));
}

TEST_F(SettingsTest, Settings_MissingFileOrKeysGiveTheDefaults) {
    // This comes before the first WriteText, while the folder has no settings file. Reading must
    // not create one.
    EXPECT_EQ(Settings::Load(), Settings{});
    EXPECT_FALSE(std::filesystem::exists(Settings::Path())) << "nothing written until a change";
    WriteText(R"({"music": false})");
    // One key is present, so `music` comes from the file and the other settings keep their
    // defaults.
    Settings expected;
    expected.musicOn = false;
    EXPECT_EQ(Settings::Load(), expected);
}

TEST_F(SettingsTest, Settings_BadFileIsKeptAsideAndTheDefaultsAreUsed) {
    // The cases range from text that is no JSON to valid JSON of the wrong type or value. The one
    // with the missing brace starts with readable settings, which must not be half applied; the
    // last is one byte over the size limit.
    const std::string cases[] = {
        "",
        "not json",
        "[true, false]",
        R"({"effects": "yes"})",
        R"({"vibration": 1})",
        R"({"stick": "middle"})",
        R"({"effects": false, "music": false)",
        std::string(Settings::kMaxFileBytes + 1, ' '),
    };
    for (const std::string& bad : cases) {
        // Cut to 40 characters so that the oversized case does not flood the failure message.
        SCOPED_TRACE(bad.substr(0, 40));
        TempDir local;
        ScopedDataFolder scoped(local.path());
        std::ofstream(local.path() / "settings.json", std::ios::binary) << bad;
        LogCapture log;
        // Moves the live settings away from the defaults, so the comparison after LoadSettings
        // shows that they were really put back.
        game::TheSettings().effectsOn = false;
        game::LoadSettings();
        EXPECT_EQ(game::TheSettings(), Settings{});
        EXPECT_TRUE(Audio::effectsOn()) << "the defaults are applied";
        auto aside = AsideFiles(local.path());
        ASSERT_EQ(aside.size(), 1u);
        const auto kept = ReadBytes(aside[0]);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), bad);
        EXPECT_EQ(Settings::Load(), Settings{}) << "the defaults are written in its place";
        EXPECT_EQ(log.Count(LogLevel::Warn, "cannot be read"), 1);
    }
}

TEST_F(SettingsTest, Settings_ApplySwitchesSoundAndVibration) {
    WriteText(R"({"effects": false, "music": false, "vibration": false, "stick": "right"})");
    game::LoadSettings();
    EXPECT_FALSE(Audio::effectsOn());
    EXPECT_FALSE(Audio::musicOn());
    EXPECT_FALSE(Haptics::enabled());
    // With vibration off the request is dropped before it is counted. The same call after
    // SettingsChanged brings the count to 1.
    Haptics::Rumble(1, 100);
    EXPECT_EQ(Haptics::requests(), 0) << "vibration off: no buzz at all";
    game::TheSettings().vibrationOn = true;
    game::TheSettings().effectsOn = true;
    // Changing the fields is not enough: this call passes them on to sound and haptics and also
    // saves them.
    game::SettingsChanged();
    EXPECT_TRUE(Audio::effectsOn());
    Haptics::Rumble(1, 100);
    EXPECT_EQ(Haptics::requests(), 1);
    EXPECT_TRUE(Settings::Load().vibrationOn) << "a change is saved at once";
}

TEST_F(SettingsTest, Settings_AWriteLandsAfterTheChangeStillBeingWritten) {
    // The first flush is slow: the screen's change is still on its way when the next write comes.
    std::atomic<int> flushes{0};
    SafeFile::SetSystemCalls({.fsync = [&](int fd) {
        // If the direct Save did not wait its turn, the delayed first write would land last and
        // bring back the right-hand stick.
        if (flushes++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ::fsync(fd);
    }});
    game::TheSettings().stickSide = StickSide::Right;
    game::SettingsChanged();
    // Differs from the change before it in the stick side, so the final Load tells which write
    // came last.
    const Settings later{false, true, true, StickSide::Left};
    ASSERT_TRUE(later.Save());
    EXPECT_EQ(Settings::Load(), later);
}
