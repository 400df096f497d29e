#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace platform {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
};

/// An RGBA picture in memory, row by row from the top-left pixel.
class Pixels {
public:
    Pixels() = default;
    Pixels(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return data_.empty(); }
    Rgba8& at(int x, int y) { return data_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba8& at(int x, int y) const { return data_[static_cast<size_t>(y) * width_ + x]; }
    Rgba8* data() { return data_.data(); }
    const Rgba8* data() const { return data_.data(); }

    /// Writes a PNG; false (with the reason in `error`) when it cannot.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    /// Reads a PNG; empty (with the reason in `error`) when it cannot.
    static Pixels LoadPng(const std::string& path, std::string* error = nullptr);

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> data_;
};

}  // namespace platform
