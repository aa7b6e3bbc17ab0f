/*
 * Implements typed access to a dataset field's value in the current row and the conversion of
 * values set into it. Every read goes through Value(), which asks the owning dataset for column
 * index_. Every write goes through setValue, which first passes the value through the subclass's
 * convert, so the dataset only ever receives null or the kind the field holds. The As* readers
 * widen among int64, Fixed4 and double and give a zero or empty value for null. holds() checks
 * values read from the database without converting them. Every refusal raises EDatabaseError
 * through conversionError.
 */
#include "fields.h"

#include "client_dataset.h"
#include "code_points.h"
#include "db_errors.h"
#include "os/regional_formats.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace quenlith {

namespace {

// Whether a fixed-point number has at most `precision` digits, its four
// decimals included: precision 15 is below 10^15 ten-thousandths either way.
bool FitsPrecision(Fixed4 value, int precision)
{
    // Returns before the loop would have to compute 10^19, which does not fit in an int64.
    if (precision >= 19)
        return true; // all that 64 bits of ten-thousandths hold
    std::int64_t limit = 1;
    for (int i = 0; i < precision; ++i)
        limit *= 10;
    // Example: precision 5 gives limit 100000, so units 99999 (9.9999) fit and 100000 (10.0000) do
    // not; the bound is strict on both sides, so negatives are treated alike.
    return value.units < limit && value.units > -limit;
}

// A text read as a floating-point number, with '.' or ',' before its decimals.
std::optional<double> ParseFloat(const QString &input)
{
    QString text = input.trimmed();
    // The comma is read as the decimal point only when there is no dot: "1,5" becomes "1.5", while
    // a text that has a dot is passed on unchanged.
    if (!text.contains(u'.'))
        text.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    // Infinity and NaN are refused, so a text naming them gives no number.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

TField::TField(TFieldType type, QString fieldName, int size) : FieldName(std::move(fieldName)), Size(size), type_(type) {}

void TField::conversionError(const Variant &value) const
{
    // Declared noreturn, so the converters and readers below may end with this call without
    // returning a value.
    throw EDatabaseError(
        QStringLiteral("'%1' is not a valid value for field '%2'").arg(VariantDebugText(value), DisplayName()));
}

Variant TField::Value() const
{
    // A field not yet attached to a dataset has no row to read from.
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(FieldName));
    return dataSet_->fieldValue(index_);
}

void TField::setValue(const Variant &value)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(FieldName));
    // convert runs first, so a refused value raises before the dataset's row is touched.
    dataSet_->setFieldValue(index_, convert(value));
}

bool TField::holds(const Variant &value) const
{
    switch (type_) {
    case TFieldType::ftInteger: {
        const auto *i = std::get_if<std::int64_t>(&value);
        // Integer fields keep their values as int64, but accept only the int32 range.
        return i && *i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max();
    }
    case TFieldType::ftLargeint:
        return std::holds_alternative<std::int64_t>(value);
    case TFieldType::ftDate:
        return std::holds_alternative<QDate>(value);
    case TFieldType::ftDateTime:
        return std::holds_alternative<QDateTime>(value);
    case TFieldType::ftFMTBcd:
        return std::holds_alternative<Fixed4>(value);
    case TFieldType::ftString: {
        const auto *s = std::get_if<QString>(&value);
        // A Size of zero or less sets no limit. The UTF-16 length is never less than the code
        // point count, so code points are counted only for a text that is too long in UTF-16: with
        // Size 3, two characters outside the BMP take 4 units but count 2 code points, and are
        // held.
        return s && (Size <= 0 || s->size() <= Size || CodePoints(*s) <= Size);
    }
    case TFieldType::ftFloat:
        return std::holds_alternative<double>(value);
    }
    return false;
}

bool TField::IsNull() const { return VariantIsNull(Value()); }

std::int64_t TField::AsInteger() const
{
    const Variant v = Value();
    if (VariantIsNull(v))
        return 0;
    if (auto i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto f = std::get_if<Fixed4>(&v))
        return f->units / Fixed4::kScale;
    // 0x1p63 is 2^63, so any double whose conversion could overflow an int64 is left out; NaN
    // fails the comparison and falls through to the error.
    if (auto d = std::get_if<double>(&v); d && std::fabs(*d) < 0x1p63)
        return static_cast<std::int64_t>(*d); // the whole part, as for a fixed-point number
    conversionError(v);
}

QDate TField::AsDate() const
{
    const Variant v = Value();
    if (VariantIsNull(v))
        return {};
    if (auto d = std::get_if<QDate>(&v))
        return *d;
    if (auto t = std::get_if<QDateTime>(&v))
        return t->date();
    conversionError(v);
}

Fixed4 TField::AsFixed() const
{
    const Variant v = Value();
    if (VariantIsNull(v))
        return {};
    if (auto f = std::get_if<Fixed4>(&v))
        return *f;
    // A whole number becomes ten-thousandths: 3 gives units 30000.
    if (auto i = std::get_if<std::int64_t>(&v))
        return Fixed4::fromWhole(*i);
    if (auto d = std::get_if<double>(&v)) {
        // A non-finite double, or one outside the Fixed4 range, falls through to the error.
        if (const auto f = FixedFromDouble(*d))
            return *f;
    }
    conversionError(v);
}

double TField::AsFloat() const
{
    const Variant v = Value();
    if (VariantIsNull(v))
        return 0;
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto f = std::get_if<Fixed4>(&v))
        return FixedToDouble(*f);
    if (auto i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    conversionError(v);
}

QString TField::AsString() const
{
    const Variant v = Value();
    // Unlike DisplayText, fixed-point numbers keep '.' here and lose trailing zeros: units 165000
    // give "16.5".
    if (auto f = std::get_if<Fixed4>(&v))
        return FixedToSqlNumber(*f);
    if (auto d = std::get_if<QDate>(&v))
        return ShortDateText(*d);
    // Null gives the empty text; other kinds use VariantDebugText.
    return VariantIsNull(v) ? QString() : VariantDebugText(v);
}

QString TField::DisplayText() const { return displayTextOf(type_, Value()); }

QString TField::displayTextOf(TFieldType, const Variant &v)
{
    if (VariantIsNull(v))
        return {};
    if (auto f = std::get_if<Fixed4>(&v)) {
        QString text = FixedToSqlNumber(*f);
        // Under a locale whose decimal point is a comma, 16.5 shows as "16,5".
        return text.replace(u'.', QLocale::system().decimalPoint());
    }
    if (auto d = std::get_if<QDate>(&v))
        return ShortDateText(*d);
    if (std::holds_alternative<double>(v))
        return VariantDebugText(v).replace(u'.', QLocale::system().decimalPoint());
    return VariantDebugText(v);
}

Variant TIntegerField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    const auto i = VariantAsWhole(value);
    // Refused when VariantAsWhole yields nothing or the number lies outside the int32 range.
    if (!i || *i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max())
        conversionError(value);
    return *i;
}

Variant TLargeintField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    const auto i = VariantAsWhole(value);
    if (!i)
        conversionError(value);
    return *i;
}

Variant TDateField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    if (auto d = std::get_if<QDate>(&value); d && d->isValid())
        return *d;
    // The time of day is dropped.
    if (auto t = std::get_if<QDateTime>(&value); t && t->isValid())
        return t->date(); // the date only
    conversionError(value);
}

Variant TDateTimeField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    // A date becomes that day at midnight.
    if (auto d = std::get_if<QDate>(&value); d && d->isValid())
        return QDateTime(*d, QTime(0, 0));
    if (auto t = std::get_if<QDateTime>(&value); t && t->isValid())
        return *t;
    conversionError(value);
}

Variant TFMTBCDField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    std::optional<Fixed4> f;
    // A Fixed4 is kept as it is; an int64 is read as a whole number (scale 0); a text is parsed by
    // ParseFixed; a double is rounded to four decimals. Any other kind leaves f empty and is
    // refused.
    if (auto x = std::get_if<Fixed4>(&value))
        f = *x;
    else if (auto i = std::get_if<std::int64_t>(&value))
        f = FixedFromScaled(*i, 0);
    else if (auto s = std::get_if<QString>(&value))
        f = ParseFixed(*s);
    else if (auto d = std::get_if<double>(&value))
        f = FixedFromDouble(*d);
    // With precision 15, 12345678901.2345 (units 123456789012345) is accepted, while a value with
    // one more whole digit is refused.
    if (!f || !FitsPrecision(*f, Precision))
        conversionError(value);
    return *f;
}

Variant TStringField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    QString text;
    if (auto s = std::get_if<QString>(&value))
        text = *s;
    else if (auto f = std::get_if<Fixed4>(&value))
        text = FixedToSqlNumber(*f);
    else
        text = VariantDebugText(value);
    // The cut counts code points, so a character is never split; a Size of zero or less keeps the
    // whole text.
    return Size > 0 ? LeftCodePoints(text, Size) : text;
}

Variant TFloatField::convert(const Variant &value) const
{
    if (VariantIsNull(value))
        return value;
    std::optional<double> d;
    // A non-finite double matches none of the branches, leaves d empty and is refused.
    if (auto x = std::get_if<double>(&value); x && std::isfinite(*x))
        d = *x;
    else if (auto f = std::get_if<Fixed4>(&value))
        d = FixedToDouble(*f);
    else if (auto i = std::get_if<std::int64_t>(&value))
        d = static_cast<double>(*i);
    else if (auto s = std::get_if<QString>(&value))
        d = ParseFloat(*s);
    if (!d)
        conversionError(value);
    return *d;
}

} // namespace quenlith
