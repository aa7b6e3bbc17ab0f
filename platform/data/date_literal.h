#pragma once
// Dates written into SQL text and dataset filters.

#include <QDate>
#include <QString>
#include <optional>

namespace quenlith {

// 'YYYY-MM-DD' with any single quote inside doubled. Firebird reads this form
// as the same day on every machine, whatever the client's regional settings.
QString DateLiteral(const QDate &date);

// Reads the text between the quotes of a date literal back ("2026-12-14").
std::optional<QDate> ParseDateLiteralText(const QString &text);

} // namespace quenlith
