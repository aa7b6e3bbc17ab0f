#include "fb_status.h"

#include "code_points.h"
#include "db_errors.h"
#include "os/bytes_as_text.h"

namespace quenlith {

namespace {

// The text of a failed call's status in the set it was written in, its lines
// joined with CR LF. Bytes that are no character of that set read as U+FFFD.
QString StatusText(Firebird::IMaster *master, Firebird::IStatus *status, const FbCharSet *textSet)
{
    char buffer[4096];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    const QByteArrayView bytes(buffer, static_cast<qsizetype>(qstrnlen(buffer, sizeof buffer)));
    // A byte that is no character of the set is kept by Decode as a lone surrogate.
    QString text =
        ReplaceLoneSurrogates(textSet && textSet->Converts() ? textSet->Decode(bytes) : TextOfBytes(bytes)).trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace

QString ServerErrorText(const QString &serverText) { return kServerErrorPrefix + serverText; }

void FbRaisingStatusWrapper::checkException(FbRaisingStatusWrapper *status)
{
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
        throw EDatabaseError(status->wording_(StatusText(status->master_, status, status->textSet_)));
}

} // namespace quenlith
