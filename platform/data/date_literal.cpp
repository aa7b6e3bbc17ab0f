/*
 * Writes a QDate as a quoted yyyy-MM-dd literal and parses that same form back, with surrounding
 * blanks trimmed.
 */
#include "date_literal.h"

namespace quenlith {

QString DateLiteral(const QDate &date)
{
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

std::optional<QDate> ParseDateLiteralText(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace quenlith
