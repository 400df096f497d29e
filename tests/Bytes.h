#pragma once
// Byte strings for format tests, spelled the way format documentation spells them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Byte strings written the way the format's documentation spells them.
class Bytes {
public:
    Bytes& Hex(std::string_view hex) {
        for (size_t i = 0; i < hex.size();) {
            if (hex[i] == ' ') {
                ++i;
                continue;
            }
            data_.push_back(
                static_cast<uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
        return *this;
    }
    /// Raw characters, no length.
    Bytes& Text(std::string_view s) {
        data_.insert(data_.end(), s.begin(), s.end());
        return *this;
    }
    /// A length that fits one byte, then the characters.
    Bytes& ShortString(std::string_view s) {
        data_.push_back(static_cast<uint8_t>(s.size()));
        return Text(s);
    }
    Bytes& U8(uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            data_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    const std::vector<uint8_t>& data() const { return data_; }
    operator const std::vector<uint8_t>&() const { return data_; }  // NOLINT

private:
    std::vector<uint8_t> data_;
};

}  // namespace testing_support
