/*
 * Converts bytes to text and back without loss. Valid UTF-8 sequences decode to their characters,
 * and each byte outside them becomes a lone surrogate in U+DC80..U+DCFF. BytesOfText turns that
 * surrogate back into the same byte. Decoding walks the bytes and lets ValidSequenceAt decide at
 * each position. Encoding gathers ordinary characters in a run and writes it as UTF-8 whenever a
 * raw byte must be written directly.
 */
#include "os/bytes_as_text.h"

namespace quenlith {

namespace {

// Only bytes 0x80..0xFF reach this mapping, because a byte below 0x80 is always a valid one-byte
// sequence. So only the upper half of the range is used.
constexpr char16_t kRawByteBase = 0xDC00; // U+DC80..U+DCFF: bytes 0x80..0xFF

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `i`, or 0 when the byte there does
// not start one (overlong forms, surrogates and values past U+10FFFF are not valid).
qsizetype ValidSequenceAt(QByteArrayView bytes, qsizetype i, char32_t &code)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = at(i);
    const qsizetype left = bytes.size() - i;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms.
    if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && IsContinuation(at(i + 1))) {
        code = (char32_t(b0 & 0x1F) << 6) | (at(i + 1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && IsContinuation(at(i + 1)) && IsContinuation(at(i + 2))) {
        code = (char32_t(b0 & 0x0F) << 12) | (char32_t(at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
        // Refuses overlong three-byte forms (below U+0800, such as E0 80 80) and encoded
        // surrogates. A decoded surrogate would be mistaken for a raw-byte marker on the way back.
        if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && IsContinuation(at(i + 1)) && IsContinuation(at(i + 2)) &&
        IsContinuation(at(i + 3))) {
        code = (char32_t(b0 & 0x07) << 18) | (char32_t(at(i + 1) & 0x3F) << 12) | (char32_t(at(i + 2) & 0x3F) << 6) |
               (at(i + 3) & 0x3F);
        // F4 followed by a high continuation byte (F4 90 ..) passes the lead-byte check but
        // decodes past U+10FFFF, so it is refused here.
        if (code < 0x10000 || code > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

QString TextOfBytes(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const qsizetype n = ValidSequenceAt(bytes, i, code);
        // A refused position consumes one byte, and the next byte is tried as a fresh start. A cut
        // sequence E2 82 thus gives U+DCE2 then U+DC82.
        if (n == 0) {
            text.append(QChar(char16_t(kRawByteBase + static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
        i += n;
    }
    return text;
}

QByteArray BytesOfText(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    QString run; // characters waiting to be written as UTF-8
    const auto flush = [&] {
        bytes += run.toUtf8();
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A proper surrogate pair stays in the run, so that toUtf8 writes it as one four-byte
        // character.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            run.append(text[i]);
            run.append(text[++i]);
        } else if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF) {
            // The pending run is written first, so that the raw byte lands after the text that
            // came before it.
            flush();
            bytes.append(static_cast<char>(c - kRawByteBase));
        } else if (QChar::isSurrogate(c)) {
            // Any other lone surrogate has no UTF-8 form, so it is replaced by U+FFFD.
            run.append(QChar(QChar::ReplacementCharacter));
        } else {
            run.append(text[i]);
        }
    }
    flush();
    return bytes;
}

} // namespace quenlith
