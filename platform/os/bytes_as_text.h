#pragma once
// Bytes that are meant as UTF-8 text but must come back byte for byte: a
// server entry that becomes part of a database path, text of a column that
// declares no character set.
//
// Valid UTF-8 becomes its characters (a leading byte-order mark included, as
// U+FEFF). Each byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC80 + (byte - 0x80), which no valid text holds, so that
// BytesOfText gives the same bytes back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quenlith {

QString TextOfBytes(QByteArrayView bytes);

// UTF-8 of the text, with each U+DC80..U+DCFF standing for its byte again.
// Any other lone surrogate cannot be written and becomes U+FFFD.
QByteArray BytesOfText(const QString &text);

} // namespace quenlith
