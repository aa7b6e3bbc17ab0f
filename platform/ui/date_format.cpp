#include "ui/date_format.h"

#include <QLocale>

#include <langinfo.h>

#include <algorithm>

namespace quenlith {

namespace {

// Literal text of a QDateTime format: a quote is written as two quotes, and a
// run holding letters is enclosed in quotes as a whole.
void AppendLiteral(QString &out, const QString &literal)
{
    QString doubled = literal;
    doubled.replace(u'\'', QStringLiteral("''"));
    const bool letters = std::any_of(literal.cbegin(), literal.cend(), [](QChar c) { return c.isLetter(); });
    out += letters ? u'\'' + doubled + u'\'' : doubled;
}

} // namespace

QString QtDateFormatFromStrftime(const QByteArray &format)
{
    const QString text = QString::fromLocal8Bit(format);
    QString out;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'%') {
            literal += c;
            continue;
        }
        AppendLiteral(out, literal);
        literal.clear();
        if (++i >= text.size())
            return {};
        QChar conversion = text.at(i);
        // Modifiers that change digits or padding only: E, O, and glibc's flags.
        while ((conversion == u'E' || conversion == u'O' || conversion == u'-' || conversion == u'_' ||
                conversion == u'0' || conversion == u'^' || conversion == u'#') &&
               i + 1 < text.size())
            conversion = text.at(++i);
        switch (conversion.unicode()) {
        case u'd': out += QStringLiteral("dd"); break;
        case u'e': out += QStringLiteral("d"); break;
        case u'm': out += QStringLiteral("MM"); break;
        case u'y': out += QStringLiteral("yy"); break;
        case u'Y': out += QStringLiteral("yyyy"); break;
        case u'b':
        case u'h': out += QStringLiteral("MMM"); break;
        case u'B': out += QStringLiteral("MMMM"); break;
        case u'a': out += QStringLiteral("ddd"); break;
        case u'A': out += QStringLiteral("dddd"); break;
        case u'D': out += QStringLiteral("MM/dd/yy"); break;
        case u'F': out += QStringLiteral("yyyy-MM-dd"); break;
        case u'%': literal += u'%'; break;
        case u'n': literal += u'\n'; break;
        case u't': literal += u'\t'; break;
        default: return {};
        }
    }
    AppendLiteral(out, literal);
    return out;
}

QString ShortDateFormat()
{
    // The application object has called setlocale(LC_ALL, "") by now, so the
    // C library speaks for the regional settings, as "%x" does elsewhere.
    const QString fromC = QtDateFormatFromStrftime(QByteArray(nl_langinfo(D_FMT)));
    if (!fromC.isEmpty())
        return fromC;
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

} // namespace quenlith
