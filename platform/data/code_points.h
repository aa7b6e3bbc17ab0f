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

} // namespace quenlith
