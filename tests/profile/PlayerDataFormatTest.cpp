// The save file's record: the exact bytes written, and what the reader takes from other
// writers.
#include <gtest/gtest.h>

#include "profile/PlayerData.h"
#include "profile/ProfileFixture.h"

using game::DecodePlayerData;
using game::EncodePlayerData;
using game::PlayerData;
using testing_support::Bytes;
using testing_support::ExampleSave;
using testing_support::Profile;

TEST(PlayerDataFormat, WritesTheWorkedExampleByteForByte) {
    EXPECT_EQ(EncodePlayerData(Profile(25, 1, {true, true, false, false})), ExampleSave());
}

TEST(PlayerDataFormat, ReadsTheWorkedExampleBack) {
    std::string why;
    auto read = DecodePlayerData(ExampleSave(), &why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(*read, Profile(25, 1, {true, true, false, false}));
}

TEST(PlayerDataFormat, RoundTripsEveryShapeOfProfile) {
    const PlayerData cases[] = {
        Profile(0, 0, {true, false, false, false}),
        Profile(0xFFFFFFFFu, 0xFFFFFFFFu, {}),
        Profile(120, 2, {true, true, true, true, false, true}),
        Profile(7, 3, {false, true, true}),
        Profile(1, 0, std::vector<bool>(300, true)),  // a flag count past one length byte
    };
    for (const PlayerData& p : cases) {
        auto read = DecodePlayerData(EncodePlayerData(p));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, p);
    }
}

namespace {

// Pieces of a PlayerData stream, to lay out as other writers may.
std::vector<uint8_t> Header(int32_t root) {
    return Bytes().Hex("00").I32(root).Hex("FF FF FF FF 01 00 00 00 00 00 00 00");
}
std::vector<uint8_t> Library(int32_t id, std::string_view name = "Assembly-CSharp") {
    return Bytes().Hex("0C").I32(id).ShortString(name);
}
std::vector<uint8_t> ClassHead(int32_t id, int32_t library, std::string_view name = "PlayerData",
                               std::string_view moneyType = "0F") {
    return Bytes()
        .Hex("05").I32(id).ShortString(name).Hex("03 00 00 00")
        .ShortString("Money").ShortString("Character").ShortString("UnlockedCharacters")
        .Hex("00 00 07").Hex(moneyType).Hex("0F 01").I32(library);
}
std::vector<uint8_t> Counts(uint32_t money, uint32_t character) {
    return Bytes().I32(static_cast<int32_t>(money)).I32(static_cast<int32_t>(character));
}
std::vector<uint8_t> Ref(int32_t id) { return Bytes().Hex("09").I32(id); }
std::vector<uint8_t> Flags(int32_t id, std::vector<uint8_t> flags) {
    Bytes b;
    b.Hex("0F").I32(id).I32(static_cast<int32_t>(flags.size())).Hex("01");
    std::vector<uint8_t> out = b.data();
    out.insert(out.end(), flags.begin(), flags.end());
    return out;
}
std::vector<uint8_t> End() { return {0x0B}; }

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<PlayerData> expected;  ///< nothing: the stream must be refused
};

}  // namespace

TEST(PlayerDataFormat, AcceptsAnyLegalIdsAndPlacement) {
    const StreamCase cases[] = {
        {"other ids", Join({Header(7), Library(40), ClassHead(7, 40), Counts(5, 2), Ref(1000), Flags(1000, {1, 0, 1}), End()}),
         Profile(5, 2, {true, false, true})},
        {"unreferenced root with a negative id",
         Join({Header(-3), Library(1), ClassHead(-3, 1), Counts(9, 0), Ref(2), Flags(2, {1}), End()}),
         Profile(9, 0, {true})},
        {"array before the record", Join({Header(1), Flags(3, {1, 1, 0, 0, 1, 1}), Library(2), ClassHead(1, 2), Counts(25, 1), Ref(3), End()}),
         Profile(25, 1, {true, true, false, false, true, true})},
        {"library just before the reference",
         Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Library(9), Ref(3), Flags(3, {0, 1}), End()}),
         Profile(1, 1, {false, true})},
        {"null array", Join({Header(1), Library(2), ClassHead(1, 2), Counts(3, 0), Bytes().Hex("0A"), End()}),
         Profile(3, 0, {})},
        {"null run of one", Join({Header(1), Library(2), ClassHead(1, 2), Counts(3, 0), Bytes().Hex("0D 01"), End()}),
         Profile(3, 0, {})},
        {"empty array", Join({Header(1), Library(2), ClassHead(1, 2), Counts(0, 0), Ref(3), Flags(3, {}), End()}),
         Profile(0, 0, {})},
        {"other true bytes", Join({Header(1), Library(2), ClassHead(1, 2), Counts(0, 0), Ref(3), Flags(3, {2, 0, 0xFF}), End()}),
         Profile(0, 0, {true, false, true})},
        {"an unrelated string first", Join({Header(1), Bytes().Hex("06").I32(50).ShortString("hello"), Library(2), ClassHead(1, 2), Counts(4, 1), Ref(3), Flags(3, {1}), End()}),
         Profile(4, 1, {true})},
        {"bytes after the end", Join({ExampleSave(), Bytes().Hex("DE AD BE EF")}),
         Profile(25, 1, {true, true, false, false})},

        {"root is the array", Join({Header(3), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Flags(3, {1}), End()}), std::nullopt},
        {"root missing", Join({Header(8), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Flags(3, {1}), End()}), std::nullopt},
        {"class of another name", Join({Header(1), Library(2), ClassHead(1, 2, "Game.PlayerData"), Counts(1, 1), Ref(3), Flags(3, {1}), End()}), std::nullopt},
        {"money of another type", Join({Header(1), Library(2), ClassHead(1, 2, "PlayerData", "08"), Counts(1, 1), Ref(3), Flags(3, {1}), End()}), std::nullopt},
        {"dangling reference", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(4), Flags(3, {1}), End()}), std::nullopt},
        {"reference to a string", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Bytes().Hex("06").I32(3).ShortString("x"), End()}), std::nullopt},
        {"array of bytes", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Bytes().Hex("0F").I32(3).I32(1).Hex("02 01"), End()}), std::nullopt},
        {"library defined after its class", Join({Header(1), ClassHead(1, 2), Counts(1, 1), Ref(3), Library(2), Flags(3, {1}), End()}), std::nullopt},
        {"same id twice", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(1), Flags(1, {1}), End()}), std::nullopt},
        {"reference to id 0", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(0), Flags(0, {1}), End()}), std::nullopt},
        {"no end record", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Flags(3, {1})}), std::nullopt},
        {"absurd array length", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Bytes().Hex("0F").I32(3).I32(0x7FFFFFFF).Hex("01 01"), End()}), std::nullopt},
        {"negative array length", Join({Header(1), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Bytes().Hex("0F").I32(3).I32(-1).Hex("01"), End()}), std::nullopt},
        {"absurd string length", Join({Header(1), Bytes().Hex("0C 02 00 00 00 FF FF FF FF 07"), End()}), std::nullopt},
        {"six-byte string length", Join({Header(1), Bytes().Hex("0C 02 00 00 00 80 80 80 80 80 00"), End()}), std::nullopt},
        {"absurd member count", Join({Header(1), Library(2), Bytes().Hex("05 01 00 00 00").ShortString("PlayerData").Hex("FF FF FF 7F"), End()}), std::nullopt},
        {"null run past the members", Join({Header(1), Library(2), ClassHead(1, 2), Counts(3, 0), Bytes().Hex("0D 02"), End()}), std::nullopt},
        {"version 2", Join({Bytes().Hex("00 01 00 00 00 FF FF FF FF 02 00 00 00 00 00 00 00"), Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Flags(3, {1}), End()}), std::nullopt},
        {"no header", Join({Library(2), ClassHead(1, 2), Counts(1, 1), Ref(3), Flags(3, {1}), End()}), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto read = DecodePlayerData(c.bytes, &why);
        if (c.expected) {
            ASSERT_TRUE(read) << why;
            EXPECT_EQ(*read, *c.expected);
        } else {
            EXPECT_FALSE(read);
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(PlayerDataFormat, RefusesEveryTruncationOfTheExample) {
    const std::vector<uint8_t> full = ExampleSave();
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(DecodePlayerData(cut)) << "cut at " << n;
    }
}
