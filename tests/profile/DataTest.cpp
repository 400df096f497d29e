// The profile object: first start, a second copy, saves on pause and quit, the stored
// character copy, and a restart of the application.
#include <gtest/gtest.h>

#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;
using game::Data;
using game::MoneyManager;

namespace {

// Counts switched-off objects too, which the check on the stored Player copy depends on.
int CountObjectsNamed(Engine& engine, const std::string& name) {
    int n = 0;
    engine.ForEachObject([&](SceneObject& o) { n += o.name == name ? 1 : 0; });
    return n;
}

/// Template name of the stored character copy: the profile object's first child.
std::string StoredCharacter(const SceneObject& profile) {
    if (profile.children().empty()) return "(none)";
    const SceneObject& copy = *profile.children().front();
    // The copy itself is renamed to Player, so only its source template tells which character it
    // is.
    return copy.sourceTemplate() ? copy.sourceTemplate()->name() : "(no template)";
}

}  // namespace

TEST_F(ProfileTest, Data_FirstStartWritesTheDefaultProfile) {
    int firstStarts = 0;
    // Starts as true so that the check fails if the event never comes.
    bool fileExistedThen = true;
    SceneObject& profile = BuildProfileScene(
        4, ProfileObject(Profile(0, 0, {true, false, false, false}), 55, [&](Data& d) {
            // The listener is added while the object is being built, because the event comes
            // before BuildProfileScene returns.
            d.OnFirstAppEnter.AddListener([&] {
                ++firstStarts;
                // Looked up inside the listener to fix the order: the event comes first, the first
                // save after it.
                fileExistedThen = std::filesystem::exists(SaveFile());
            });
        }));

    EXPECT_EQ(firstStarts, 1);
    EXPECT_FALSE(fileExistedThen);
    EXPECT_EQ(ReadSave(dir.path()), Profile(0, 0, {true, false, false, false}));
    EXPECT_EQ(profile.GetComponent<MoneyManager>()->Money(), 0u)
        << "the wallet takes the profile's money";
    ASSERT_EQ(profile.children().size(), 1u);
    const SceneObject& copy = *profile.children().front();
    EXPECT_EQ(copy.name, "Player");
    EXPECT_EQ(copy.tag, "Player");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(StoredCharacter(profile), "Character 0");
}

// Loading the menu again creates a second profile object beside the surviving one. The newcomer
// has to go without touching the wallet, the stored copy or the save file.
TEST_F(ProfileTest, Data_SecondProfileObjectRemovesItself) {
    std::vector<int> built;
    // Runs on each load of the scene. The test templates note every character they build in the
    // vector, so its size shows whether a load built another.
    auto menu = [&built] {
        SceneObject::Create("Characters").AddComponent<game::CharactersContainer>().Characters =
            TestCharacters(4, &built);
        Instantiate(ProfileObject());
    };
    SceneManager::SetBuildList({{"Menu", menu}});
    SceneManager::LoadSceneImmediately(0);
    Data* first = FindObjectOfType<Data>();
    ASSERT_TRUE(first);
    Ref<SceneObject> storedCopy = first->sceneObject().children().front().get();
    // These coins are not saved yet. A save by the second object would change the file, which the
    // byte comparison at the end would catch.
    first->GetComponent<MoneyManager>()->AddMoney(40);
    ASSERT_EQ(built.size(), 1u);
    const auto fileBefore = ReadBytes(SaveFile());

    SceneManager::LoadScene(0);
    // The requested load happens during the steps, and so does the removal of the second object.
    Step(2);

    auto profiles = FindObjectsOfType<Data>();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0], first);
    EXPECT_EQ(FindObjectsOfType<game::DDOL>().size(), 1u);
    EXPECT_EQ(CountObjectsNamed(engine, "Data"), 1);
    EXPECT_EQ(Find("Data")->GetComponent<MoneyManager>()->Money(), 40u);
    EXPECT_EQ(FindWithTag("MoneyManager")->GetComponent<MoneyManager>(),
              FindObjectOfType<MoneyManager>());
    EXPECT_TRUE(storedCopy) << "nothing is rebuilt";
    EXPECT_EQ(built.size(), 1u);
    EXPECT_EQ(ReadBytes(SaveFile()), fileBefore) << "nothing is saved either";
}

// The file lags behind the wallet until the next save: pausing writes 12, the 5 coins after it
// stay out of the file on resume, and quitting writes 17.
TEST_F(ProfileTest, Data_PauseWritesAndResumeDoesNot) {
    SceneObject& profile = BuildProfileScene();
    auto& wallet = *profile.GetComponent<MoneyManager>();
    wallet.AddMoney(12);
    engine.ApplicationPause(true);
    EXPECT_EQ(ReadSave(dir.path())->Money, 12u);
    // Saving also copies the wallet's amount into the profile's own field.
    EXPECT_EQ(profile.GetComponent<Data>()->Money, 12u);

    wallet.AddMoney(5);
    engine.ApplicationPause(false);
    EXPECT_EQ(ReadSave(dir.path())->Money, 12u);

    engine.ApplicationQuit();
    EXPECT_EQ(ReadSave(dir.path())->Money, 17u);
}

// Neither the longer nor the shorter list is cut or padded: both are written back at the length
// they were read with.
TEST_F(ProfileTest, Data_TakesStoredFlagsAsTheyAreAndWritesThemBack) {
    const std::vector<bool> cases[] = {
        {true, false, true, true, false, true},
        {true, false, true},
    };
    for (const auto& flags : cases) {
        SCOPED_TRACE(flags.size());
        WriteBytes(SaveFile(), game::EncodePlayerData(Profile(10, 1, flags)));
        SceneObject& profile = BuildProfileScene();
        Data& data = *profile.GetComponent<Data>();
        EXPECT_EQ(data.UnlockedCharacters, flags);
        // Asks beyond the end of both lists, where a character counts as locked.
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(data.IsUnlocked(i), i < flags.size() && flags[i]) << "character " << i;
        engine.ApplicationQuit();
        EXPECT_EQ(ReadSave(dir.path())->UnlockedCharacters, flags);
        // Without this the next pass's profile object would be the second one and remove itself.
        Destroy(profile);
        Step();
    }
}

// Clearing a flag past the end changes nothing, since a missing flag already means locked. Setting
// flag 3 in a list of two first fills place 2 with false.
TEST_F(ProfileTest, Data_SetUnlockedLengthensShortFlags) {
    WriteBytes(SaveFile(), game::EncodePlayerData(Profile(0, 0, {true, false})));
    Data& data = *BuildProfileScene().GetComponent<Data>();
    data.SetUnlocked(3, false);
    EXPECT_EQ(data.UnlockedCharacters, (std::vector<bool>{true, false})) << "not owned already";
    data.SetUnlocked(3, true);
    EXPECT_EQ(data.UnlockedCharacters, (std::vector<bool>{true, false, false, true}));
}

TEST_F(ProfileTest, Data_ChoicePastTheTemplatesPlaysCharacterZeroAndIsKept) {
    // A save from a version with more characters: this one plays character 0, and the save it
    // writes back still holds the choice.
    WriteBytes(SaveFile(), game::EncodePlayerData(Profile(3, 9, {true, true})));
    // In place before the scene is built, because the warning is logged while the profile object
    // is created.
    LogCapture log;
    SceneObject& profile = BuildProfileScene(4);
    EXPECT_EQ(profile.GetComponent<Data>()->Character, 9u);
    EXPECT_EQ(StoredCharacter(profile), "Character 0");
    EXPECT_EQ(log.Count(LogLevel::Warn, "has no template"), 1);
    engine.ApplicationQuit();
    EXPECT_EQ(game::DecodePlayerData(ReadBytes(SaveFile()))->Character, 9u);
}

// Both calls happen within one frame, before any old copy is really destroyed. Old copies have to
// leave the profile at once, or the first child could be a dying one.
TEST_F(ProfileTest, Data_LoadCharacterTwiceLeavesOneCopy) {
    SceneObject& profile = BuildProfileScene();
    Data& data = *profile.GetComponent<Data>();
    data.Character = 2;
    data.LoadCharacter();
    data.LoadCharacter();
    ASSERT_EQ(profile.children().size(), 1u) << "old copies stop being children at once";
    EXPECT_EQ(StoredCharacter(profile), "Character 2");
    // After the step the replaced copies are destroyed as well, so a search by name finds a single
    // Player.
    Step();
    EXPECT_EQ(CountObjectsNamed(engine, "Player"), 1);
}

TEST_F(ProfileTest, Data_StoredCopyIsTheFirstChild) {
    SceneObject& profile = BuildProfileScene();
    // Added behind the stored copy. If a reload simply appended the new copy, Badge would become
    // the first child and be taken for the character.
    SceneObject::Create("Badge", &profile);
    Data& data = *profile.GetComponent<Data>();
    data.Character = 1;
    data.LoadCharacter();
    ASSERT_EQ(profile.children().size(), 2u);
    EXPECT_EQ(StoredCharacter(profile), "Character 1");
    EXPECT_EQ(profile.children()[1]->name, "Badge");
}

// Uses no fixture, because it needs two engines one after the other on the same data folder. The
// inner block ends the first engine before the second starts, so whatever the second one knows
// came from the save file.
TEST(Data, ChosenCharacterSurvivesARestart) {
    TempDir dir;
    ScopedDataFolder folder(dir.path());
    {
        Engine engine;
        SceneObject& profile = BuildProfileScene();
        Data& data = *profile.GetComponent<Data>();
        data.SetUnlocked(3, true);
        data.Character = 3;
        data.LoadCharacter();
        profile.GetComponent<MoneyManager>()->AddMoney(30);
        // Writes the choice, the unlocked flag and the 30 coins that the second engine reads back.
        engine.ApplicationQuit();
    }
    Engine engine;
    SceneObject& profile = BuildProfileScene();
    Data& data = *profile.GetComponent<Data>();
    EXPECT_EQ(data.Character, 3u);
    EXPECT_TRUE(data.IsUnlocked(3));
    EXPECT_EQ(profile.GetComponent<MoneyManager>()->Money(), 30u);
    EXPECT_EQ(StoredCharacter(profile), "Character 3");
}

// A reload that finds no usable template must not drop the old copy first, or the profile would be
// left with no character to spawn.
TEST_F(ProfileTest, Data_LoadCharacterWithoutTemplatesKeepsTheStoredCopy) {
    SceneObject& profile = BuildProfileScene();
    Ref<SceneObject> stored = profile.children().front().get();
    auto& container = *FindObjectOfType<game::CharactersContainer>();
    Data& data = *profile.GetComponent<Data>();
    // An empty list, and a list whose only entry is an empty template.
    const std::vector<std::vector<Template>> cases = {{}, {Template()}};
    for (const auto& templates : cases) {
        SCOPED_TRACE(templates.size());
        container.Characters = templates;
        LogCapture log;
        data.LoadCharacter();
        EXPECT_EQ(log.Count(LogLevel::Error, "the stored copy stays"), 1);
        ASSERT_EQ(profile.children().size(), 1u);
        // Compares addresses: the same object has to stay, not an equal one built again.
        EXPECT_EQ(profile.children().front().get(), stored.get());
    }
}
