/*
 * Converts fixed-point numbers of four decimals to and from Firebird scaled integers, doubles and
 * text. Rescaling looks up powers of ten in a table: dropping decimals divides and rounds halves
 * away from zero, while adding decimals multiplies with an overflow check. Parsing keeps four
 * decimals and rounds on the fifth. Printing works on the unsigned magnitude and adds the sign
 * afterwards.
 */
#include "fixed_point.h"

#include <cmath>
#include <limits>

namespace quenlith {

namespace {

// kPow10[n] is 10^n for n from 0 to 18; 10^19 would not fit in an int64, hence kMaxPow.
constexpr std::int64_t kPow10[] = {1,
                                   10,
                                   100,
                                   1000,
                                   10000,
                                   100000,
                                   1000000,
                                   10000000,
                                   100000000,
                                   1000000000,
                                   10000000000,
                                   100000000000,
                                   1000000000000,
                                   10000000000000,
                                   100000000000000,
                                   1000000000000000,
                                   10000000000000000,
                                   100000000000000000,
                                   1000000000000000000};
constexpr int kMaxPow = 18;

std::optional<std::int64_t> DivideRounded(std::int64_t value, int digits)
{
    if (digits > kMaxPow)
        return std::int64_t{0};
    const std::int64_t d = kPow10[digits];
    std::int64_t q = value / d;
    const std::int64_t r = value % d;
    // |r| >= d/2 rounds away from zero; written without overflow.
    if (r >= 0 ? r >= d - r : -r >= d + r)
        q += value < 0 ? -1 : 1;
    return q;
}

std::optional<std::int64_t> MultiplyChecked(std::int64_t value, int digits)
{
    if (digits > kMaxPow)
        return value == 0 ? std::optional<std::int64_t>{0} : std::nullopt;
    std::int64_t out = 0;
    if (__builtin_mul_overflow(value, kPow10[digits], &out))
        return std::nullopt;
    return out;
}

std::optional<std::int64_t> Rescale(std::int64_t value, int fromDecimals, int toDecimals)
{
    if (fromDecimals == toDecimals)
        return value;
    if (fromDecimals > toDecimals)
        return DivideRounded(value, fromDecimals - toDecimals);
    return MultiplyChecked(value, toDecimals - fromDecimals);
}

} // namespace

std::optional<Fixed4> FixedFromScaled(std::int64_t value, int scale)
{
    // A Firebird scale of -2 means two decimals, so 1234 (12.34) is multiplied by 100 and becomes
    // units 123400.
    const auto units = Rescale(value, -scale, 4);
    if (!units)
        return std::nullopt;
    return Fixed4{*units};
}

// With scale -2, units 123456 (12.3456) are divided by 100 with remainder 56, which rounds up to
// 1235 (12.35).
std::optional<std::int64_t> FixedToScaled(Fixed4 value, int scale) { return Rescale(value.units, 4, -scale); }

std::optional<Fixed4> FixedFromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // std::round takes halves away from zero: 1.23456 scales to 12345.6 and gives units 12346.
    const double scaled = std::round(value * 10000.0);
    // 9.2e18 lies below the int64 maximum of about 9.223e18, so the cast below stays within range.
    if (scaled >= 9.2e18 || scaled <= -9.2e18)
        return std::nullopt;
    return Fixed4{static_cast<std::int64_t>(scaled)};
}

double FixedToDouble(Fixed4 value) { return static_cast<double>(value.units) / 10000.0; }

std::optional<Fixed4> ParseFixed(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        // A whole part too large for an int64 refuses the text.
        if (__builtin_mul_overflow(whole, 10, &whole) ||
            __builtin_add_overflow(whole, text[i].digitValue(), &whole))
            return std::nullopt;
    }
    std::int64_t fraction = 0; // ten-thousandths, before rounding
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++fractionDigits) {
            // Only the first four decimals are kept, and the fifth decides the rounding: "0.12345"
            // gives 1234 and rounds up to 1235, while "0.123449" stays at 1234.
            if (fractionDigits < 4)
                fraction = fraction * 10 + text[i].digitValue();
            else if (fractionDigits == 4)
                roundUp = text[i].digitValue() >= 5;
        }
    }
    // Refuses any trailing character and a text with no digit at all, such as "-" or "."; "5." and
    // ".5" are accepted.
    if (i != text.size() || digits + fractionDigits == 0)
        return std::nullopt;
    // Pads short fractions to ten-thousandths: "0.5" gives 5000.
    for (int k = fractionDigits; k < 4; ++k)
        fraction *= 10;
    std::int64_t units = 0;
    // The sign is applied last, so rounding moves away from zero on both sides: "-0.12345" gives
    // units -1235.
    if (__builtin_mul_overflow(whole, Fixed4::kScale, &units) ||
        __builtin_add_overflow(units, fraction + (roundUp ? 1 : 0), &units))
        return std::nullopt;
    return Fixed4{negative ? -units : units};
}

namespace {
QString AbsoluteText(Fixed4 value, bool trimZeros)
{
    // Work on the magnitude as unsigned so that the smallest value prints too.
    const std::uint64_t magnitude = value.units < 0 ? 0 - static_cast<std::uint64_t>(value.units)
                                                    : static_cast<std::uint64_t>(value.units);
    QString text = QString::number(magnitude / 10000);
    // Units 165000 split into "16" and "5000"; units 5 split into "0" and "0005".
    QString fraction = QString::number(magnitude % 10000).rightJustified(4, u'0');
    if (trimZeros) {
        // "5000" trims to "5", and "0000" trims to nothing, so no point is printed: "19".
        while (!fraction.isEmpty() && fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    // Units -2500 print as "-0.25".
    return value.units < 0 ? u'-' + text : text;
}
} // namespace

QString FixedToText(Fixed4 value) { return AbsoluteText(value, false); }

QString FixedToSqlNumber(Fixed4 value) { return AbsoluteText(value, true); }

} // namespace quenlith
