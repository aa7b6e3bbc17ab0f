#pragma once
// Text lengths as Firebird counts characters: in code points, a character
// beyond the Basic Multilingual Plane (a surrogate pair in a QString) being one.

#include <QString>
#include <QStringView>

namespace quenlith {

// The number of characters of the text; a lone surrogate counts as one.
qsizetype CodePoints(QStringView text);

// The first `count` characters of the text, never half of one.
QString LeftCodePoints(const QString &text, qsizetype count);

// Whether the text holds a surrogate that is not half of a pair: no character.
bool HoldsLoneSurrogate(QStringView text);

// The text with each lone surrogate made U+FFFD, as a reader is shown it.
QString ReplaceLoneSurrogates(QString text);

} // namespace quenlith
