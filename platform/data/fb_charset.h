#pragma once
// Firebird's character sets, as the client reads and writes them: the bytes of
// a text column or parameter are in the set that the message gives it (the
// connection's set, or the column's own set for a column of NONE or OCTETS,
// which the server never converts).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace quenlith {

class FbCharSet {
public:
    // The set with Firebird's number `id` (RDB$CHARACTER_SET_ID). A number the
    // program does not know gives a set without a codec, named by its number.
    static const FbCharSet &ById(unsigned id);
    // The set of that name, without regard to case; nullptr for a name the
    // program does not know.
    static const FbCharSet *ByName(const QString &name);

    unsigned Id() const { return id_; }
    const QString &Name() const { return name_; }
    int BytesPerCharacter() const { return bytesPerCharacter_; }
    // NONE and OCTETS declare no characters: their bytes pass unconverted both
    // ways, and Firebird counts their length in bytes.
    bool KeepsBytes() const { return keepsBytes_; }
    // Whether the program can write text in this set.
    bool Converts() const { return kind_ != Kind::Unknown; }

    // The text of bytes in this set. Bytes that are not a character of the set,
    // and all bytes of a set the program cannot convert, stay bytes (see
    // bytes_as_text.h), so writing the text back gives them again.
    QString Decode(QByteArrayView bytes) const;
    // The bytes of the text in this set, or nothing when the text holds a
    // character that the set cannot hold. Bytes kept by Decode are written as
    // they were, except in UTF8 and UNICODE_FSS, where they are no text.
    // Raises EDatabaseError for a set the program cannot convert.
    std::optional<QByteArray> Encode(const QString &text) const;
    // The length of the text as Firebird counts it in this set: characters, or
    // bytes for NONE and OCTETS.
    qsizetype Length(const QString &text) const;

    FbCharSet(unsigned id, const char *name, const char *codecName, int bytesPerCharacter);

private:
    enum class Kind { Utf8, Bytes, SingleByte, MultiByte, Unknown };
    [[noreturn]] void refuseUnknown() const;

    unsigned id_;
    QString name_;
    QByteArray codecName_; // the set's name for iconv
    int bytesPerCharacter_;
    bool keepsBytes_ = false;
    Kind kind_;
    // Single-byte sets: the character of each byte; 0 where the byte is none.
    char16_t toUnicode_[256] = {};
};

} // namespace quenlith
