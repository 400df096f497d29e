#pragma once
// The saved profile: the one record the save file holds.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

class Data;

/// Plain record of the profile's three saved fields, in their declared order.
struct PlayerData {
    uint32_t Money = 0;
    uint32_t Character = 0;
    std::vector<bool> UnlockedCharacters;

    PlayerData() = default;
    /// Copies the profile's fields.
    explicit PlayerData(const Data& data);

    bool operator==(const PlayerData&) const = default;
};

/// Library name the record is filed under in the stream.
inline constexpr const char* kPlayerDataLibrary =
    "MazeRace, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The MS-NRBF stream of `data`: header (root 1), library 2, the PlayerData class record 1
/// with its two counts and a reference to the flag array 3, the array, the end record.
std::vector<uint8_t> EncodePlayerData(const PlayerData& data);

/// Reads a stream whose root is a PlayerData record, whatever ids and record order another
/// writer chose. A null flag array reads as no flags. Returns nothing, with the reason in
/// `error`, for anything else: a damaged stream, or a root of another class or shape.
std::optional<PlayerData> DecodePlayerData(std::span<const uint8_t> bytes,
                                           std::string* error = nullptr);

}  // namespace game
