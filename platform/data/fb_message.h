#pragma once
// A message buffer laid out by Firebird metadata: the columns of a fetched row,
// or the parameters of a statement, converted to and from row values.

#include "fb_charset.h"
#include "variant.h"

#include <firebird/Interface.h>
#include <QString>
#include <vector>

namespace quenlith {

// The kinds of values a column holds, as the data layer sees them.
enum class ColumnKind { Integer, Largeint, Fixed, Float, Date, DateTime, Text, Unsupported };

struct ColumnInfo {
    QString name;    // the column's alias as the statement gives it
    ColumnKind kind; // how its values are held
    unsigned sqlType;
    int scale;
    unsigned length; // bytes, for text
    bool nullable;
    // Text: the set of its bytes in the message.
    const FbCharSet *charSet = nullptr;
    // A text parameter: the set of the column that it is stored in, when the
    // caller knows it (the message gives the connection's set instead).
    const FbCharSet *columnCharSet = nullptr;
};

class FbMessage {
public:
    FbMessage(Firebird::IMaster *master, Firebird::IMessageMetadata *metadata);

    const std::vector<ColumnInfo> &columns() const { return columns_; }
    unsigned char *buffer() { return buffer_.data(); }
    Firebird::IMessageMetadata *metadata() const { return metadata_; }

    // The value of column i of the row in the buffer.
    Variant read(unsigned i) const { return read(buffer_.data(), i); }
    // The value of column i of a record laid out as this message (a copy of
    // its buffer). Raises EDatabaseError when the value cannot be held.
    Variant read(const unsigned char *record, unsigned i) const;
    unsigned length() const { return static_cast<unsigned>(buffer_.size()); }
    // Where column i's value and its null flag lie in the buffer.
    unsigned offset(unsigned i) const { return offsets_[i]; }
    unsigned nullOffset(unsigned i) const { return nullOffsets_[i]; }
    // Writes a value into parameter i, converted to the parameter's type.
    // Raises EDatabaseError, naming the parameter, when the value does not fit
    // it: text too long in characters as Firebird counts them, or holding a
    // character that the parameter's or its column's set cannot hold.
    void write(unsigned i, const Variant &value);
    // Names parameter i after the column that it stands for (Firebird gives
    // parameters no names), with the column's own character set when known.
    void nameParameter(unsigned i, const QString &name, const FbCharSet *columnCharSet);

private:
    Firebird::IMessageMetadata *metadata_;
    std::vector<ColumnInfo> columns_;
    std::vector<unsigned> offsets_, nullOffsets_;
    std::vector<unsigned char> buffer_;
};

// Days between Firebird's day zero (17 November 1858) and a date, both ways.
int FirebirdDayNumber(const QDate &date);
QDate DateFromFirebirdDays(int days);

} // namespace quenlith
