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
        .Hex("05")
        .I32(id)
        .ShortString(name)
        .Hex("03 00 00 00")
        .ShortString("Money")
        .ShortString("Character")
        .ShortString("UnlockedCharacters")
        .Hex("00 00 07")
        .Hex(moneyType)
        .Hex("0F 01")
        .I32(library);
}
std::vector<uint8_t> Counts(uint32_t money, uint32_t character) {
    return Bytes().I32(static_cast<int32_t>(money)).I32(static_cast<int32_t>(character));
}
std::vector<uint8_t> Ref(int32_t id) {
    return Bytes().Hex("09").I32(id);
}
std::vector<uint8_t> Flags(int32_t id, std::vector<uint8_t> flags) {
    Bytes b;
    b.Hex("0F").I32(id).I32(static_cast<int32_t>(flags.size())).Hex("01");
    std::vector<uint8_t> out = b.data();
    out.insert(out.end(), flags.begin(), flags.end());
    return out;
}
/// The flags as the general array record: `shape` (BinaryArrayTypeEnum) and `rank` as
/// given, each dimension as long as the flags, the element type, then the raw values.
std::vector<uint8_t> GeneralFlags(int32_t id, std::vector<uint8_t> flags, uint8_t shape = 0,
                                  int32_t rank = 1, std::string_view elementType = "00 01") {
    Bytes b;
    b.Hex("07").I32(id).U8(shape).I32(rank);
    for (int32_t r = 0; r < rank; ++r) b.I32(static_cast<int32_t>(flags.size()));
    b.Hex(elementType);
    std::vector<uint8_t> out = b.data();
    out.insert(out.end(), flags.begin(), flags.end());
    return out;
}
std::vector<uint8_t> End() {
    return {0x0B};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

/// Header with root 1, library 2, and the record 1 with its two counts: all but the array.
std::vector<uint8_t> Head(uint32_t money = 1, uint32_t character = 1) {
    return Join({Header(1), Library(2), ClassHead(1, 2), Counts(money, character)});
}

struct Accepted {
    const char* name;
    std::vector<uint8_t> bytes;
    PlayerData expected;
};

struct Refused {
    const char* name;
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST(PlayerDataFormat, AcceptsAnyLegalIdsAndPlacement) {
    const std::vector<uint8_t> string50 = Bytes().Hex("06").I32(50).ShortString("hello");
    const Accepted cases[] = {
        {"other ids",
         Join({Header(7), Library(40), ClassHead(7, 40), Counts(5, 2), Ref(1000),
               Flags(1000, {1, 0, 1}), End()}),
         Profile(5, 2, {true, false, true})},
        {"unreferenced root with a negative id",
         Join({Header(-3), Library(1), ClassHead(-3, 1), Counts(9, 0), Ref(2), Flags(2, {1}),
               End()}),
         Profile(9, 0, {true})},
        {"array before the record",
         Join({Header(1), Flags(3, {1, 1, 0, 0, 1, 1}), Library(2), ClassHead(1, 2), Counts(25, 1),
               Ref(3), End()}),
         Profile(25, 1, {true, true, false, false, true, true})},
        {"library just before the reference",
         Join({Head(), Library(9), Ref(3), Flags(3, {0, 1}), End()}), Profile(1, 1, {false, true})},
        {"null array", Join({Head(3, 0), Bytes().Hex("0A"), End()}), Profile(3, 0, {})},
        {"null run of one", Join({Head(3, 0), Bytes().Hex("0D 01"), End()}), Profile(3, 0, {})},
        {"empty array", Join({Head(0, 0), Ref(3), Flags(3, {}), End()}), Profile(0, 0, {})},
        {"other true bytes", Join({Head(0, 0), Ref(3), Flags(3, {2, 0, 0xFF}), End()}),
         Profile(0, 0, {true, false, true})},
        {"an unrelated string first",
         Join({Header(1), string50, Library(2), ClassHead(1, 2), Counts(4, 1), Ref(3),
               Flags(3, {1}), End()}),
         Profile(4, 1, {true})},
        {"bytes after the end", Join({ExampleSave(), Bytes().Hex("DE AD BE EF")}),
         Profile(25, 1, {true, true, false, false})},
        {"flags as a general array",
         Join({Head(25, 1), Ref(3), GeneralFlags(3, {1, 1, 0, 0}), End()}),
         Profile(25, 1, {true, true, false, false})},
        {"general array before the record",
         Join({Header(1), GeneralFlags(9, {0, 1, 1, 0, 0, 1}), Library(2), ClassHead(1, 2),
               Counts(6, 2), Ref(9), End()}),
         Profile(6, 2, {false, true, true, false, false, true})},
        {"empty general array", Join({Head(0, 0), Ref(3), GeneralFlags(3, {}), End()}),
         Profile(0, 0, {})},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto read = DecodePlayerData(c.bytes, &why);
        ASSERT_TRUE(read) << why;
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(PlayerDataFormat, RefusesWhatIsNotAPlayerData) {
    const auto tail = Join({Ref(3), Flags(3, {1}), End()});
    const Refused cases[] = {
        {"root is the array", Join({Header(3), Library(2), ClassHead(1, 2), Counts(1, 1), tail})},
        {"root missing", Join({Header(8), Library(2), ClassHead(1, 2), Counts(1, 1), tail})},
        {"class of another name",
         Join({Header(1), Library(2), ClassHead(1, 2, "Game.PlayerData"), Counts(1, 1), tail})},
        {"money of another type",
         Join({Header(1), Library(2), ClassHead(1, 2, "PlayerData", "08"), Counts(1, 1), tail})},
        {"dangling reference", Join({Head(), Ref(4), Flags(3, {1}), End()})},
        {"reference to a string",
         Join({Head(), Ref(3), Bytes().Hex("06").I32(3).ShortString("x"), End()})},
        {"array of bytes",
         Join({Head(), Ref(3), Bytes().Hex("0F").I32(3).I32(1).Hex("02 01"), End()})},
        {"library defined after its class", Join({Header(1), ClassHead(1, 2), Counts(1, 1), Ref(3),
                                                  Library(2), Flags(3, {1}), End()})},
        {"same id twice", Join({Head(), Ref(1), Flags(1, {1}), End()})},
        {"reference to id 0", Join({Head(), Ref(0), Flags(0, {1}), End()})},
        {"no end record", Join({Head(), Ref(3), Flags(3, {1})})},
        {"absurd array length",
         Join({Head(), Ref(3), Bytes().Hex("0F").I32(3).I32(0x7FFFFFFF).Hex("01 01"), End()})},
        {"negative array length",
         Join({Head(), Ref(3), Bytes().Hex("0F").I32(3).I32(-1).Hex("01"), End()})},
        {"absurd string length", Join({Header(1), Bytes().Hex("0C 02 00 00 00 FF FF FF FF 07")})},
        {"six-byte string length",
         Join({Header(1), Bytes().Hex("0C 02 00 00 00 80 80 80 80 80 00")})},
        {"absurd member count",
         Join({Header(1), Library(2),
               Bytes().Hex("05 01 00 00 00").ShortString("PlayerData").Hex("FF FF FF 7F")})},
        {"null run past the members", Join({Head(3, 0), Bytes().Hex("0D 02"), End()})},
        {"version 2", Join({Bytes().Hex("00 01 00 00 00 FF FF FF FF 02 00 00 00 00 00 00 00"),
                            Library(2), ClassHead(1, 2), Counts(1, 1), tail})},
        {"no header", Join({Library(2), ClassHead(1, 2), Counts(1, 1), tail})},
        {"general array of two dimensions",
         Join({Head(), Ref(3), GeneralFlags(3, {1, 0, 1, 0}, 2, 2), End()})},
        {"jagged general array", Join({Head(), Ref(3), GeneralFlags(3, {1}, 1), End()})},
        {"offset general array", Join({Head(), Ref(3), GeneralFlags(3, {1}, 3), End()})},
        {"general array of bytes",
         Join({Head(), Ref(3), GeneralFlags(3, {1}, 0, 1, "00 02"), End()})},
        {"general array of objects",
         Join({Head(), Ref(3), GeneralFlags(3, {}, 0, 1, "02"), End()})},
        {"general array longer than the stream",
         Join({Head(), Ref(3), Bytes().Hex("07").I32(3).Hex("00").I32(1).I32(0x7FFFFFFF),
               Bytes().Hex("00 01 01 0B")})},
        {"general array of negative length",
         Join({Head(), Ref(3), Bytes().Hex("07").I32(3).Hex("00").I32(1).I32(-2).Hex("00 01"),
               End()})},
        {"empty", {}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(DecodePlayerData(c.bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(PlayerDataFormat, RefusesEveryTruncationOfTheExample) {
    const std::vector<uint8_t> full = ExampleSave();
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(DecodePlayerData(cut)) << "cut at " << n;
    }
}
