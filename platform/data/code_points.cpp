/*
 * Counts and cuts QString text by code points. NextCharacter steps over a well-formed surrogate
 * pair as one character, and over anything else, including a lone surrogate, as one unit. Every
 * function here walks the text with it.
 */
#include "code_points.h"

namespace quenlith {

namespace {

// Where the character that starts at `i` ends.
qsizetype NextCharacter(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? i + 2 : i + 1;
}

} // namespace

qsizetype CodePoints(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i = NextCharacter(text, i))
        ++n;
    return n;
}

QString LeftCodePoints(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text; // fewer units than that: fewer characters too
    qsizetype end = 0;
    for (qsizetype n = 0; n < count && end < text.size(); ++n)
        end = NextCharacter(text, end);
    return text.left(end);
}

bool HoldsLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); i = NextCharacter(text, i)) {
        // A surrogate that the step passed as a single unit has no partner, for example a high
        // surrogate at the very end.
        if (text[i].isSurrogate() && NextCharacter(text, i) == i + 1)
            return true;
    }
    return false;
}

QString ReplaceLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); i = NextCharacter(text, i)) {
        // The same single-unit test as HoldsLoneSurrogate; a valid pair is stepped over whole and
        // left untouched.
        if (text[i].isSurrogate() && NextCharacter(text, i) == i + 1)
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace quenlith
