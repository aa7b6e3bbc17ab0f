#include "error_log.h"

#include "os/regional_formats.h"

#include <QFile>

namespace quenlith {

QString RegistroError(const QDateTime &momento, const QString &usuario, const QString &mensaje)
{
    return ShortDateText(momento.date()) + u',' + LongTimeText(momento.time()) + u',' + usuario + u',' + mensaje +
           QStringLiteral("\r\n");
}

void AgregarRegistroError(const QString &ruta, const QString &usuario, const QString &mensaje)
{
    QFile log(ruta);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the record is lost; the error is still shown
    log.write(RegistroError(QDateTime::currentDateTime(), usuario, mensaje).toLocal8Bit());
    log.close();
}

} // namespace quenlith
