#pragma once
// Shared by the profile tests: a private data folder, a small scene with a profile object,
// the save file's bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Bytes.h"
#include "EngineFixture.h"
#include "platform/Platform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SafeFile.h"
#include "profile/CharactersContainer.h"
#include "profile/DDOL.h"
#include "profile/Data.h"
#include "profile/MoneyManager.h"
#include "profile/PlayerData.h"
#include "profile/SaveSystem.h"

namespace testing_support {

/// A fresh folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mazerace-profile-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Points the data folder at a private folder for its lifetime; restores the real calls of
/// the file layer too, whatever a test replaced, once the saves still being written are done.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(std::filesystem::path dir) {
        platform::DataFolder::SetOverride(std::move(dir));
    }
    ~ScopedDataFolder() {
        game::SaveSystem::WaitForSaves();
        platform::DataFolder::SetOverride({});
        platform::SafeFile::ResetSystemCalls();
    }
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

/// Files in `dir` set aside as unreadable.
inline std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos)
            out.push_back(e.path());
    return out;
}

/// The save file of money 25, character 1 and the flags true, true, false, false, as the
/// format's worked example lays it out byte by byte.
inline std::vector<uint8_t> ExampleSave() {
    Bytes b;
    b.Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00");
    b.Hex("0C 02 00 00 00").ShortString(game::kPlayerDataLibrary);
    b.Hex("05 01 00 00 00").Hex("0A").Text("PlayerData").Hex("03 00 00 00");
    b.Hex("05").Text("Money").Hex("09").Text("Character").Hex("12").Text("UnlockedCharacters");
    b.Hex("00 00 07").Hex("0F 0F 01").Hex("02 00 00 00");
    b.Hex("19 00 00 00").Hex("01 00 00 00").Hex("09 03 00 00 00");
    b.Hex("0F 03 00 00 00 04 00 00 00 01 01 01 00 00");
    b.Hex("0B");
    return b.data();
}

inline game::PlayerData Profile(uint32_t money, uint32_t character, std::vector<bool> flags) {
    game::PlayerData p;
    p.Money = money;
    p.Character = character;
    p.UnlockedCharacters = std::move(flags);
    return p;
}

/// Character templates "Character 0".. that count how often they were built.
inline std::vector<platform::Template> TestCharacters(int count,
                                                      std::vector<int>* built = nullptr) {
    std::vector<platform::Template> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back("Character " + std::to_string(i), [i, built](platform::SceneObject& root) {
            root.AddComponent<platform::SpriteRenderer>().sprite = "character" + std::to_string(i);
            if (built) built->push_back(i);
        });
    return out;
}

/// The profile object as a scene holds it: wallet, profile and DDOL on one object tagged
/// "MoneyManager", with `defaults` as the profile's scene values.
inline platform::Template ProfileObject(
    game::PlayerData defaults = Profile(0, 0, {true, false, false, false}),
    uint32_t walletStart = 0, std::function<void(game::Data&)> wire = {}) {
    return platform::Template("Data", [=](platform::SceneObject& root) {
        root.tag = "MoneyManager";
        root.AddComponent<game::MoneyManager>()._money = walletStart;
        auto& data = root.AddComponent<game::Data>();
        data.Money = defaults.Money;
        data.Character = defaults.Character;
        data.UnlockedCharacters = defaults.UnlockedCharacters;
        if (wire) wire(data);
        root.AddComponent<game::DDOL>();
    });
}

/// A menu-like scene: the character templates, then the profile object.
inline platform::SceneObject& BuildProfileScene(int characters = 4,
                                                platform::Template profile = ProfileObject()) {
    platform::SceneObject::Create("Characters")
        .AddComponent<game::CharactersContainer>()
        .Characters = TestCharacters(characters);
    return platform::Instantiate(profile);
}

/// The save file's record, once the saves still being written have landed.
inline std::optional<game::PlayerData> ReadSave(const std::filesystem::path& dir) {
    game::SaveSystem::WaitForSaves();
    return game::DecodePlayerData(ReadBytes(dir / game::SaveSystem::kFileName));
}

/// Engine per test with a private data folder.
class ProfileTest : public EngineTest {
protected:
    std::filesystem::path SaveFile() const { return dir.path() / game::SaveSystem::kFileName; }

    TempDir dir;
    ScopedDataFolder folder{dir.path()};
};

}  // namespace testing_support

namespace game {
inline void PrintTo(const PlayerData& p, std::ostream* os) {
    *os << "{money " << p.Money << ", character " << p.Character << ", flags";
    for (bool f : p.UnlockedCharacters) *os << ' ' << (f ? 'T' : 'F');
    *os << '}';
}
}  // namespace game
