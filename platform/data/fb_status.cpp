#include "fb_status.h"

#include "db_errors.h"

namespace quenlith {

namespace {

// The text of a failed call's status, its lines joined with CR LF.
QString StatusText(Firebird::IMaster *master, Firebird::IStatus *status)
{
    char buffer[4096];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    QString text = QString::fromLocal8Bit(buffer).trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace

QString ServerErrorText(const QString &serverText) { return kServerErrorPrefix + serverText; }

void FbRaisingStatusWrapper::checkException(FbRaisingStatusWrapper *status)
{
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
        throw EDatabaseError(status->wording_(StatusText(status->master_, status)));
}

} // namespace quenlith
