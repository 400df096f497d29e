// The format layer under the save file: string lengths, metadata reuse, nesting limits.
#include <gtest/gtest.h>

#include <variant>

#include "Bytes.h"
#include "platform/storage/Nrbf.h"

using namespace platform::nrbf;
using testing_support::Bytes;

namespace {

std::vector<uint8_t> StringStream(std::string_view s) {
    Writer w;
    w.SerializationHeader(1);
    w.Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
    w.Int32(1);
    w.LengthPrefixedString(s);
    w.MessageEnd();
    return w.bytes();
}

}  // namespace

TEST(Nrbf, StringLengthsUseSevenBitsPerByte) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string s(c.length, 'x');
        Writer w;
        w.LengthPrefixedString(s);
        std::vector<uint8_t> prefix(w.bytes().begin(),
                                    w.bytes().end() - static_cast<std::ptrdiff_t>(c.length));
        EXPECT_EQ(prefix, c.prefix);

        std::string why;
        auto doc = Decode(StringStream(s), &why);
        ASSERT_TRUE(doc) << why;
        const auto* read = std::get_if<StringObject>(doc->Root());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value, s);
    }
}

TEST(Nrbf, ClassWithIdReusesEarlierMetadata) {
    // Root "Pair" { Class a; Class b } where b repeats a's class through its metadata id.
    Bytes b;
    b.Hex("00").I32(1).Hex("FF FF FF FF 01 00 00 00 00 00 00 00");
    b.Hex("0C").I32(5).ShortString("Lib");
    b.Hex("05").I32(1).ShortString("Pair").I32(2).ShortString("a").ShortString("b");
    b.Hex("04 04").ShortString("Point").I32(5).ShortString("Point").I32(5).I32(5);
    b.Hex("05").I32(2).ShortString("Point").I32(1).ShortString("x").Hex("00 08").I32(5).I32(-7);
    b.Hex("01").I32(3).I32(2).I32(42);
    b.Hex("0B");
    std::string why;
    auto doc = Decode(b.data(), &why);
    ASSERT_TRUE(doc) << why;
    const auto& pair = std::get<ClassObject>(*doc->Root());
    ASSERT_EQ(pair.values.size(), 2u);
    const auto& first = std::get<ClassObject>(*doc->Find(pair.values[0].id));
    const auto& second = std::get<ClassObject>(*doc->Find(pair.values[1].id));
    EXPECT_EQ(doc->LayoutOf(second).name, "Point");
    EXPECT_EQ(static_cast<int32_t>(first.values[0].bits), -7);
    EXPECT_EQ(static_cast<int32_t>(second.values[0].bits), 42);
}

TEST(Nrbf, NestingIsBoundedAndUnknownRecordsRefused) {
    // A chain of classes each holding the next in place.
    auto chain = [](int depth) {
        Bytes b;
        b.Hex("00").I32(1).Hex("FF FF FF FF 01 00 00 00 00 00 00 00");
        b.Hex("0C").I32(1).ShortString("Lib");
        for (int i = 0; i < depth; ++i)
            b.Hex("05")
                .I32(i + 1)
                .ShortString("Node")
                .I32(1)
                .ShortString("next")
                .Hex("04")
                .ShortString("Node")
                .I32(1)
                .I32(1);
        b.Hex("05").I32(depth + 1).ShortString("Leaf").I32(0).I32(1);
        b.Hex("0B");
        return b.data();
    };
    std::string why;
    EXPECT_TRUE(Decode(chain(20), &why)) << why;
    EXPECT_FALSE(Decode(chain(5000), &why));
    EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;

    for (uint8_t record : {2, 3, 7, 16, 17, 21, 22, 99}) {
        Bytes b;
        b.Hex("00").I32(1).Hex("FF FF FF FF 01 00 00 00 00 00 00 00");
        b.Hex("06").I32(1).ShortString("root");
        std::vector<uint8_t> bytes = b.data();
        bytes.push_back(record);
        bytes.insert(bytes.end(), 16, 0);
        bytes.push_back(0x0B);
        EXPECT_FALSE(Decode(bytes)) << "record type " << int(record);
    }
}
