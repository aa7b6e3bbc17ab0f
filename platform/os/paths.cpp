/*
 * Turns paths built with backslashes into paths of this system, unchanged on Windows.
 */
#include "os/paths.h"

namespace quenlith {

QString NativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
#endif
}

} // namespace quenlith
