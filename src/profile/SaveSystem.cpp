#include "profile/SaveSystem.h"

#include <system_error>

#include "platform/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/SafeFile.h"
#include "platform/tools/EventLog.h"
#include "profile/Data.h"

namespace game {

std::filesystem::path SaveSystem::SavePath() {
    return platform::DataFolder::Path() / kFileName;
}

bool SaveSystem::SaveFileExists() {
    std::error_code ec;
    return std::filesystem::symlink_status(SavePath(), ec).type() !=
           std::filesystem::file_type::not_found;
}

namespace {

void LogSave(std::string_view reason, const PlayerData& record, bool ok) {
    platform::EventLog::Write("save", {{"reason", reason},
                                       {"money", record.Money},
                                       {"character", record.Character},
                                       {"flags", record.UnlockedCharacters},
                                       {"ok", ok}});
}

}  // namespace

void SaveSystem::WaitForSaves() { platform::FileWriter::FinishAny(); }

bool SaveSystem::SavePlayer(const Data& data, std::string_view reason) {
    WaitForSaves();  // an older profile landing after this one would undo it
    PlayerData record(data);
    bool ok = platform::SafeFile::WriteAtomically(SavePath(), EncodePlayerData(record));
    LogSave(reason, record, ok);
    return ok;
}

void SaveSystem::SavePlayerInBackground(const Data& data, std::string_view reason) {
    PlayerData record(data);
    std::vector<uint8_t> bytes = EncodePlayerData(record);
    platform::FileWriter::Get().Write(
        SavePath(), std::move(bytes),
        [reason = std::string(reason), record = std::move(record)](bool ok) {
            LogSave(reason, record, ok);
        });
}

std::optional<PlayerData> SaveSystem::LoadPlayer(const Data& inData) {
    WaitForSaves();
    const std::filesystem::path path = SavePath();
    if (!SaveFileExists() && !SavePlayer(inData, "first start")) return std::nullopt;

    std::string why;
    auto bytes = platform::SafeFile::Read(path, kMaxFileBytes, &why);
    if (bytes) {
        if (auto record = DecodePlayerData(*bytes, &why)) return record;
    }
    // Keep the player's file for whoever can mend it; play on with the profile in hand.
    auto aside = platform::SafeFile::SetAside(path);
    platform::Log::Warn("the save file " + path.string() + " cannot be read (" + why + "); " +
                        (aside ? "kept as " + aside->filename().string() : "left in place") +
                        ", starting from the default profile");
    if (aside) SavePlayer(inData, "unreadable file replaced");
    return std::nullopt;
}

}  // namespace game
