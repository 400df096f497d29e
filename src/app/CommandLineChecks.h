#pragma once
// Checks of the program's flags that CLI11 lacks or words badly.
#include <CLI/CLI.hpp>

namespace app {

/// Refuses an empty value: `--screenshot ''` must not mean "no screenshot".
const CLI::Validator& NotEmpty();
/// A whole number of 0 or more that fits an int.
const CLI::Validator& Count();
/// A whole number 0..2^64-1, refused (not clamped) beyond that.
const CLI::Validator& Seed();

}  // namespace app
