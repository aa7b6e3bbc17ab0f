#pragma once
// One value of a row: null, an integer, a fixed-point number, a date, a
// timestamp, a text, or a binary floating-point number (a DOUBLE PRECISION or
// FLOAT column's value, held exactly as the column holds it).

#include "fixed_point.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace quenlith {

using Variant = std::variant<std::monostate, std::int64_t, Fixed4, QDate, QDateTime, QString, double>;

inline bool VariantIsNull(const Variant &v) { return std::holds_alternative<std::monostate>(v); }

// The value as a whole number: an integer, a fixed-point or floating-point
// number without a fraction (within 64 bits), or a text that reads as one;
// nothing otherwise.
std::optional<std::int64_t> VariantAsWhole(const Variant &v);

// How a value reads in a message ("12", "16.5000", "2026-12-14", "text",
// "NULL"; a floating-point number in the fewest digits that give it back:
// "0.123456", "1e-05").
QString VariantDebugText(const Variant &v);

} // namespace quenlith
