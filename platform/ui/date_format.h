#pragma once
// The regional short date format, as the date pickers show dates.

#include <QByteArray>
#include <QString>

namespace quenlith {

// Translates a C library date format (as strftime reads it: "%d/%m/%Y",
// "%m/%d/%y", "%F", ...) into a QDateTime format. Empty when the format holds
// a conversion that has no date-only counterpart.
QString QtDateFormatFromStrftime(const QByteArray &format);

// The short date format of the regional settings in force: the C library's
// "%x" of the current locale, else the system locale's short format.
QString ShortDateFormat();

} // namespace quenlith
