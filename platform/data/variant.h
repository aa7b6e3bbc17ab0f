#pragma once
// One value of a row: null, an integer, a fixed-point number, a date, a
// timestamp or a text.

#include "fixed_point.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace quenlith {

using Variant = std::variant<std::monostate, std::int64_t, Fixed4, QDate, QDateTime, QString>;

inline bool VariantIsNull(const Variant &v) { return std::holds_alternative<std::monostate>(v); }

// The value as a whole number: an integer, a fixed-point number without a
// fraction, or a text that reads as one; nothing otherwise.
std::optional<std::int64_t> VariantAsWhole(const Variant &v);

// How a value reads in a message ("12", "16.5000", "2026-12-14", "text", "NULL").
QString VariantDebugText(const Variant &v);

} // namespace quenlith
