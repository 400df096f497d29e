#pragma once
// Numbers to and from text without std::to_chars / std::from_chars for floating point, which
// the browser build's standard library lacks. Always the "C" format: '.' as the decimal point.
#include <string>
#include <string_view>

namespace platform {

/// Reads a whole decimal number: an optional '-', digits with at most one '.', an optional
/// exponent ("e-3"). No leading '+', spaces, hexadecimal, "inf" or "nan". False (and `out`
/// untouched) for anything else or a value out of the float's range.
bool ParseFloat(std::string_view text, float& out);

/// The shortest text that reads back as exactly `v` ("0.1", not "0.100000001"); "nan", "inf"
/// or "-inf" for those.
std::string ShortestText(float v);

}  // namespace platform
