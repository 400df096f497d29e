// Where the player's files live: command line, then environment, then the XDG default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/storage/DataFolder.h"
#include "profile/ProfileFixture.h"

using platform::DataFolder;
using testing_support::TempDir;

namespace {

/// Sets or clears environment variables for a test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(DataFolder, FollowsTheOverrideThenTheEnvironment) {
    TempDir tmp;
    const std::string t = tmp.path().string();
    struct Case {
        const char* name;
        std::string override_;
        std::optional<std::string> mazerace, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"--data-dir wins", t + "/cli", t + "/env", t + "/xdg", t + "/home", t + "/cli"},
        {"MAZERACE_DATA_DIR", "", t + "/env", t + "/xdg", t + "/home", t + "/env"},
        {"empty MAZERACE_DATA_DIR is unset", "", "", t + "/xdg", t + "/home", t + "/xdg/mazerace"},
        {"XDG_DATA_HOME", "", std::nullopt, t + "/xdg", t + "/home", t + "/xdg/mazerace"},
        {"relative XDG_DATA_HOME is ignored", "", std::nullopt, "rel/xdg", t + "/home",
         t + "/home/.local/share/mazerace"},
        {"home", "", std::nullopt, std::nullopt, t + "/home", t + "/home/.local/share/mazerace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env;
        env.Set("MAZERACE_DATA_DIR", c.mazerace);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        DataFolder::SetOverride(c.override_);
        EXPECT_EQ(DataFolder::Resolve(), std::filesystem::path(c.expected));
        DataFolder::SetOverride({});
    }
}

TEST(DataFolder, CreatesAMissingFolder) {
    TempDir tmp;
    const auto wanted = tmp.path() / "a" / "b" / "mazerace";
    DataFolder::SetOverride(wanted);
    EXPECT_EQ(DataFolder::Path(), wanted);
    DataFolder::SetOverride({});
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}
