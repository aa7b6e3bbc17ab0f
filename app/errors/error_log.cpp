#include "error_log.h"

#include "os/regional_formats.h"
#include "os/regular_file.h"

namespace quenlith {

QString ErrorRecord(const QDateTime &moment, const QString &user, const QString &message)
{
    return ShortDateText(moment.date()) + u',' + LongTimeText(moment.time()) + u',' + user + u',' + message +
           QStringLiteral("\r\n");
}

void AppendErrorRecord(const QString &path, const QString &user, const QString &message)
{
    // A record that cannot be written whole is lost whole; the error is still shown.
    AppendWhole(path, ErrorRecord(QDateTime::currentDateTime(), user, message).toLocal8Bit());
}

} // namespace quenlith
