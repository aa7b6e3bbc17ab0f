/*
 * Lays out and converts the message buffer that Firebird metadata describes. The constructor reads
 * each column's name, SQL type, scale, length, character set and buffer offsets, then allocates a
 * zeroed buffer of the message's length. read takes one column out of a record by its offset and
 * SQL type. write converts a Variant to the parameter's SQL type and stores it with its null flag.
 * Text goes through the column's FbCharSet both ways. When nameParameter runs before write, it
 * supplies the name used in write's errors and the column set that TextBytes also checks against.
 */
#include "fb_message.h"

#include "db_errors.h"
#include "fb_status.h"

#include <cstring>

namespace quenlith {

namespace {

constexpr qint64 kJulianDayOfFirebirdZero = 2400001; // 1858-11-17

// A negative scale marks a scaled integer, such as a scale of -2 stored in SQL_LONG, which is held
// as Fixed. Booleans are treated as Integer.
ColumnKind KindOf(unsigned type, int scale)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? ColumnKind::Fixed : ColumnKind::Integer;
    case SQL_INT64:
        return scale < 0 ? ColumnKind::Fixed : ColumnKind::Largeint;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnKind::Float;
    case SQL_TYPE_DATE:
        return ColumnKind::Date;
    case SQL_TIMESTAMP:
        return ColumnKind::DateTime;
    case SQL_TEXT:
    case SQL_VARYING:
        return ColumnKind::Text;
    case SQL_BOOLEAN:
        return ColumnKind::Integer;
    default:
        return ColumnKind::Unsupported;
    }
}

// memcpy reads a value at any offset in the buffer, whatever the alignment of T.
template <class T> T Load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void Store(unsigned char *p, T v) { std::memcpy(p, &v, sizeof v); }

[[noreturn]] void Refuse(const ColumnInfo &c, const Variant &value)
{
    throw EDatabaseError(QStringLiteral("Value %1 does not fit parameter %2").arg(VariantDebugText(value), c.name));
}

// The value as a whole number, for integer parameters.
std::int64_t AsWhole(const ColumnInfo &c, const Variant &value)
{
    if (const auto i = VariantAsWhole(value))
        return *i;
    Refuse(c, value);
}

// Tries the value's forms in order: Fixed, whole number, parsed string, then double. The first
// conversion that succeeds wins, and anything else is refused.
Fixed4 AsFixed(const ColumnInfo &c, const Variant &value)
{
    if (auto f = std::get_if<Fixed4>(&value))
        return *f;
    if (auto i = std::get_if<std::int64_t>(&value)) {
        if (auto f = FixedFromScaled(*i, 0))
            return *f;
    }
    if (auto s = std::get_if<QString>(&value)) {
        if (auto f = ParseFixed(*s))
            return *f;
    }
    if (auto d = std::get_if<double>(&value)) {
        if (auto f = FixedFromDouble(*d))
            return *f;
    }
    Refuse(c, value);
}

// The value as a floating-point number: a double as it is, so that a row is
// found again by the exact value it was read with.
double AsDouble(const ColumnInfo &c, const Variant &value)
{
    if (auto d = std::get_if<double>(&value))
        return *d;
    if (auto i = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*i);
    // Values other than double and whole numbers go through the Fixed conversion first, so a
    // numeric string is accepted and other text is refused.
    return FixedToDouble(AsFixed(c, value));
}

QDateTime AsDateTime(const ColumnInfo &c, const Variant &value)
{
    // A plain date is taken as midnight of that day.
    if (auto d = std::get_if<QDate>(&value))
        return QDateTime(*d, QTime(0, 0));
    if (auto t = std::get_if<QDateTime>(&value))
        return *t;
    Refuse(c, value);
}

// The bytes of a text parameter in the message's set, checked against the
// column's set and length in characters.
QByteArray TextBytes(const ColumnInfo &c, const Variant &value)
{
    // A date is written as ISO text, and any other non-string value as its debug text.
    QString text;
    if (auto s = std::get_if<QString>(&value))
        text = *s;
    else if (auto d = std::get_if<QDate>(&value))
        text = d->toString(Qt::ISODate);
    else
        text = VariantDebugText(value);
    const FbCharSet &set = *c.charSet;
    const auto cannotHold = [&](const FbCharSet &which) {
        return EDatabaseError(QStringLiteral("Text \"%1\" for parameter %2 cannot be stored in character set %3")
                                  .arg(text, c.name, which.Name()));
    };
    // A column of its own set, other than the connection's: the server converts
    // the text, and a character that the column cannot hold is told here by name.
    const FbCharSet *column = c.columnCharSet;
    // The column's own set is checked only when it differs from the message's set and neither set
    // keeps bytes, so the error names the column's set rather than the connection's.
    if (column && column != &set && !column->KeepsBytes() && !set.KeepsBytes() && !column->Encode(text))
        throw cannotHold(*column);
    const std::optional<QByteArray> bytes = set.Encode(text);
    if (!bytes)
        throw cannotHold(set);
    // The column length is in bytes, so the character limit is that length divided by the set's
    // bytes per character; for example, 40 bytes in UTF8 at 4 per character allows 10 characters.
    const qsizetype most = c.length / static_cast<unsigned>(set.BytesPerCharacter());
    const qsizetype length = set.Length(text);
    // Both limits are checked: the count as Firebird makes it (characters, or bytes for NONE and
    // OCTETS), and the encoded size against the buffer's byte length.
    if (length > most || bytes->size() > static_cast<qsizetype>(c.length))
        throw EDatabaseError(QStringLiteral("Text too long for parameter %1: %2 %3, at most %4")
                                 .arg(c.name)
                                 .arg(length)
                                 .arg(set.KeepsBytes() ? QStringLiteral("bytes") : QStringLiteral("characters"))
                                 .arg(most));
    return *bytes;
}

} // namespace

// Julian day 2400001 gives 0, and each later day adds one.
int FirebirdDayNumber(const QDate &date) { return static_cast<int>(date.toJulianDay() - kJulianDayOfFirebirdZero); }

QDate DateFromFirebirdDays(int days) { return QDate::fromJulianDay(days + kJulianDayOfFirebirdZero); }

FbMessage::FbMessage(Firebird::IMaster *master, Firebird::IMessageMetadata *metadata) : metadata_(metadata)
{
    FbStatus status(master);
    const unsigned count = metadata->getCount(status.get());
    columns_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo c;
        const char *alias = metadata->getAlias(status.get(), i);
        // The alias is used when it is non-empty; otherwise the field name is used.
        c.name = QString::fromLocal8Bit(alias && *alias ? alias : metadata->getField(status.get(), i));
        c.sqlType = metadata->getType(status.get(), i);
        c.scale = metadata->getScale(status.get(), i);
        c.length = metadata->getLength(status.get(), i);
        c.nullable = metadata->isNullable(status.get(), i);
        c.kind = KindOf(c.sqlType, c.scale);
        // Only text columns get a set. ById always returns one, even for a number the program does
        // not know.
        if (c.kind == ColumnKind::Text)
            c.charSet = &FbCharSet::ById(metadata->getCharSet(status.get(), i));
        columns_.push_back(c);
        offsets_.push_back(metadata->getOffset(status.get(), i));
        nullOffsets_.push_back(metadata->getNullOffset(status.get(), i));
    }
    // Zero-filled, so every null flag starts at 0, meaning not null.
    buffer_.assign(metadata->getMessageLength(status.get()), 0);
}

Variant FbMessage::read(const unsigned char *record, unsigned i) const
{
    const ColumnInfo &c = columns_[i];
    // Any non-zero null flag means SQL NULL, returned as an empty Variant.
    if (Load<short>(record + nullOffsets_[i]))
        return {};
    const unsigned char *p = record + offsets_[i];
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const std::int64_t raw = c.sqlType == SQL_SHORT  ? Load<std::int16_t>(p)
                                 : c.sqlType == SQL_LONG ? Load<std::int32_t>(p)
                                                         : Load<std::int64_t>(p);
        if (c.scale >= 0)
            return raw;
        // A negative scale gives a Fixed; for example, raw 12345 with scale -2 is 123.45. A value
        // FixedFromScaled cannot hold is reported as out of range.
        if (auto f = FixedFromScaled(raw, c.scale))
            return *f;
        throw EDatabaseError(QStringLiteral("Value of column %1 is out of range").arg(c.name));
    }
    case SQL_FLOAT:
        return static_cast<double>(Load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Load<double>(p);
    case SQL_BOOLEAN:
        return std::int64_t{*p ? 1 : 0};
    case SQL_TYPE_DATE:
        return DateFromFirebirdDays(Load<std::int32_t>(p));
    case SQL_TIMESTAMP: {
        const QDate d = DateFromFirebirdDays(Load<std::int32_t>(p));
        const std::uint32_t tenths = Load<std::uint32_t>(p + 4); // 1/10000 s
        // Units of 1/10000 s are divided by 10 into milliseconds, dropping the last digit; for
        // example, 123456789 becomes 12345678 ms.
        return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(tenths / 10)));
    }
    case SQL_TEXT: {
        QByteArray bytes(reinterpret_cast<const char *>(p), c.length);
        // Fixed-length text comes padded with blanks; the value is the text before them.
        while (bytes.endsWith(' '))
            bytes.chop(1);
        return c.charSet->Decode(bytes);
    }
    case SQL_VARYING: {
        // A VARCHAR holds a two-byte length followed by that many bytes.
        const unsigned short n = Load<unsigned short>(p);
        return c.charSet->Decode(QByteArrayView(reinterpret_cast<const char *>(p + 2), n));
    }
    default:
        return {}; // blobs and arrays are not read: the program never asks for them
    }
}

void FbMessage::nameParameter(unsigned i, const QString &name, const FbCharSet *columnCharSet)
{
    columns_[i].name = name;
    columns_[i].columnCharSet = columnCharSet;
}

void FbMessage::write(unsigned i, const Variant &value)
{
    const ColumnInfo &c = columns_[i];
    unsigned char *p = buffer_.data() + offsets_[i];
    // The null flag is written before the value is converted: -1 for null, 0 otherwise.
    Store<short>(buffer_.data() + nullOffsets_[i], VariantIsNull(value) ? -1 : 0);
    if (VariantIsNull(value))
        return;
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        std::int64_t raw;
        // Scaled columns take the value as Fixed and scale it to the column's scale; a value
        // FixedToScaled cannot represent is refused.
        if (c.scale < 0) {
            const auto scaled = FixedToScaled(AsFixed(c, value), c.scale);
            if (!scaled)
                Refuse(c, value);
            raw = *scaled;
        } else {
            raw = AsWhole(c, value);
        }
        if (c.sqlType == SQL_SHORT) {
            // The 64-bit result must fit the column's width before it is stored.
            if (raw < INT16_MIN || raw > INT16_MAX)
                Refuse(c, value);
            Store<std::int16_t>(p, static_cast<std::int16_t>(raw));
        } else if (c.sqlType == SQL_LONG) {
            if (raw < INT32_MIN || raw > INT32_MAX)
                Refuse(c, value);
            Store<std::int32_t>(p, static_cast<std::int32_t>(raw));
        } else {
            Store<std::int64_t>(p, raw);
        }
        return;
    }
    case SQL_FLOAT:
        Store<float>(p, static_cast<float>(AsDouble(c, value)));
        return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        Store<double>(p, AsDouble(c, value));
        return;
    case SQL_BOOLEAN:
        *p = AsWhole(c, value) != 0;
        return;
    case SQL_TYPE_DATE: {
        const QDate *d = std::get_if<QDate>(&value);
        // A QDate is used as it is; anything else must convert to a date-time, and only its date
        // part is kept.
        Store<std::int32_t>(p, FirebirdDayNumber(d ? *d : AsDateTime(c, value).date()));
        return;
    }
    case SQL_TIMESTAMP: {
        const QDateTime t = AsDateTime(c, value);
        Store<std::int32_t>(p, FirebirdDayNumber(t.date()));
        // Milliseconds times 10 gives Firebird's units; for example, 1500 ms is stored as 15000.
        Store<std::uint32_t>(p + 4, static_cast<std::uint32_t>(t.time().msecsSinceStartOfDay()) * 10);
        return;
    }
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArray bytes = TextBytes(c, value);
        if (c.sqlType == SQL_TEXT) {
            // CHAR is padded with blanks to its full length, which read trims off again. TextBytes
            // has already checked that the bytes fit c.length.
            std::memset(p, ' ', c.length);
            std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
        } else {
            // VARCHAR stores the byte count, then the bytes; TextBytes keeps the count within
            // c.length.
            Store<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        return;
    }
    default:
        // Types with no case above, such as blobs and arrays, cannot be written.
        throw EDatabaseError(QStringLiteral("Parameter %1 has a type the program cannot write").arg(c.name));
    }
}

} // namespace quenlith
