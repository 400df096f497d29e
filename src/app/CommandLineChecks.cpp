/*
 * Accepts or refuses flag values by CLI11's convention: a check returns an empty string for a good
 * value and the message to show for a bad one.
 */
#include "app/CommandLineChecks.h"

#include <charconv>
#include <cstdint>

namespace app {

namespace {
template <class T>
bool Whole(const std::string& text, T& out) {
    // from_chars skips no leading space and reports overflow in `ec`; the end test refuses a tail,
    // so "12x" reads as 12 and still fails.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const CLI::Validator& NotEmpty() {
    static const CLI::Validator check(
        [](std::string& value) { return value.empty() ? std::string("must not be empty") : ""; },
        "", "NOT_EMPTY");
    return check;
}

const CLI::Validator& Count() {
    static const CLI::Validator check(
        [](std::string& value) {
            int n = 0;
            // "-3" parses and is stopped by the sign test; "2147483648" already fails in Whole, as
            // it does not fit an int.
            if (Whole(value, n) && n >= 0) return std::string();
            return "'" + value + "' is not a whole number of 0 or more";
        },
        "", "COUNT");
    return check;
}

const CLI::Validator& Seed() {
    static const CLI::Validator check(
        [](std::string& value) {
            uint64_t n = 0;
            if (Whole(value, n)) return std::string();
            return "'" + value + "' is not a whole number from 0 to 18446744073709551615";
        },
        "", "SEED");
    return check;
}

}  // namespace app
