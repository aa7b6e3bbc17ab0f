#pragma once
// Fixed-point numbers with four decimals, held as a 64-bit count of ten-thousandths.

#include <QString>
#include <cstdint>
#include <optional>

namespace quenlith {

struct Fixed4 {
    std::int64_t units = 0; // ten-thousandths

    static constexpr std::int64_t kScale = 10000;
    static constexpr Fixed4 fromUnits(std::int64_t u) { return Fixed4{u}; }
    static constexpr Fixed4 fromWhole(std::int64_t w) { return Fixed4{w * kScale}; }

    friend constexpr bool operator==(Fixed4 a, Fixed4 b) { return a.units == b.units; }
    friend constexpr auto operator<=>(Fixed4 a, Fixed4 b) { return a.units <=> b.units; }
};

// Rescales an integer with `scale` decimal places (a Firebird scale is negative:
// -2 means hundredths) to ten-thousandths, rounding halves away from zero.
// Returns nothing when the result does not fit in 64 bits.
std::optional<Fixed4> FixedFromScaled(std::int64_t value, int scale);

// The inverse: the value with `scale` decimal places, rounded halves away from zero.
std::optional<std::int64_t> FixedToScaled(Fixed4 value, int scale);

// Rounds a binary floating-point number read from the database to four decimals.
std::optional<Fixed4> FixedFromDouble(double value);
double FixedToDouble(Fixed4 value);

// Reads "12", "-0.5", "16.5000", "1e2" is refused. Accepts '.' or ',' as decimal
// separator; more than four decimals are rounded to the nearest.
std::optional<Fixed4> ParseFixed(const QString &text);

// "16.5000": always four decimals, '.' as separator.
QString FixedToText(Fixed4 value);

// "16.5", "19", "-0.25": an SQL numeric literal without trailing zeros.
QString FixedToSqlNumber(Fixed4 value);

} // namespace quenlith
