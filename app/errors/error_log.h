#pragma once
// The error log "ERRORES.TXT": one record per reported database error, appended.

#include <QDateTime>
#include <QString>

namespace quenlith {

// The record: regional short date, ",", regional long time, ",", user, ",",
// message, CR LF; nothing quoted or escaped.
QString RegistroError(const QDateTime &momento, const QString &usuario, const QString &mensaje);

// Appends the record to the file at `ruta`, creating it when missing, in the
// locale's encoding. The record is written whole or not at all; any failure
// loses it silently.
void AgregarRegistroError(const QString &ruta, const QString &usuario, const QString &mensaje);

} // namespace quenlith
