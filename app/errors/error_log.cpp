#include "error_log.h"

#include "os/regional_formats.h"
#include "os/regular_file.h"

namespace quenlith {

QString RegistroError(const QDateTime &momento, const QString &usuario, const QString &mensaje)
{
    return ShortDateText(momento.date()) + u',' + LongTimeText(momento.time()) + u',' + usuario + u',' + mensaje +
           QStringLiteral("\r\n");
}

void AgregarRegistroError(const QString &ruta, const QString &usuario, const QString &mensaje)
{
    // A record that cannot be written whole is lost whole; the error is still shown.
    AppendWhole(ruta, RegistroError(QDateTime::currentDateTime(), usuario, mensaje).toLocal8Bit());
}

} // namespace quenlith
