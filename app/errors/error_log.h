#pragma once
// The error log "ERRORES.TXT": one record per reported database error, appended.

#include <QDateTime>
#include <QString>

namespace quenlith {

// The record: regional short date, ",", regional long time, ",", user, ",",
// message, CR LF; nothing quoted or escaped.
QString ErrorRecord(const QDateTime &moment, const QString &user, const QString &message);

// Appends the record to the file at `path`, creating it when missing, in
// UTF-8 whatever the locale's character set (Qt's local 8-bit encoding on
// Linux). The record is written whole or not at all; any failure loses it
// silently.
void AppendErrorRecord(const QString &path, const QString &user, const QString &message);

} // namespace quenlith
