#include "fb_status.h"

#include "db_errors.h"

namespace quenlith {

namespace {

// The text of a failed call's status in the set it was written in, its lines
// joined with CR LF. Bytes that are no character of that set read as U+FFFD.
QString StatusText(Firebird::IMaster *master, Firebird::IStatus *status, const FbCharSet *textSet)
{
    char buffer[4096];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    const QByteArrayView bytes(buffer, static_cast<qsizetype>(qstrnlen(buffer, sizeof buffer)));
    QString text = textSet && textSet->Converts() ? textSet->Decode(bytes) : QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter; // a byte that Decode kept as it was
    }
    text = text.trimmed();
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
