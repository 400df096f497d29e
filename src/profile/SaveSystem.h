#pragma once
// Reading and writing the save file.
#include <filesystem>
#include <optional>
#include <string_view>

#include "profile/PlayerData.h"

namespace game {

class Data;

class SaveSystem {
public:
    /// Name of the save file in the per-user data folder.
    static constexpr const char* kFileName = "PlayerData.aaa";
    /// Larger files are not profiles (a profile of a thousand characters is under 2 KiB).
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    /// The save file: the per-user data folder (created when missing) and "PlayerData.aaa".
    static std::filesystem::path SavePath();
    static bool SaveFileExists();

    /// Writes the save file from a fresh PlayerData of `data`, whole and atomically: a failed
    /// write (logged) leaves the previous file as it was. Returns whether it was written.
    /// `reason` names the moment in the event log's `save` line. Saves still being written in
    /// the background land first.
    static bool SavePlayer(const Data& data, std::string_view reason = "save");

    /// The same save for moments inside a round or a screen, which no frame should wait for:
    /// `data` is read now, the file is written on the engine's FileWriter, and the `save` line
    /// follows once it is on the disk (or has failed).
    static void SavePlayerInBackground(const Data& data, std::string_view reason);

    /// Waits until the saves asked for in the background are on the disk.
    static void WaitForSaves();

    /// Creates the save file from `inData` when it is missing, then reads it. A file that is
    /// not a readable PlayerData is renamed aside (never deleted), logged, and replaced by
    /// `inData`'s values; then, as when nothing can be read at all, no record is returned.
    static std::optional<PlayerData> LoadPlayer(const Data& inData);
};

}  // namespace game
