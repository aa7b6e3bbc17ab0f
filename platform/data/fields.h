#pragma once
// The fields of a client dataset: what each column holds, its label, whether it
// is required, and typed access to its value in the current row.

#include "variant.h"

#include <QString>
#include <cstdint>

namespace quenlith {

class TClientDataSet;

enum class TFieldType { ftInteger, ftLargeint, ftDate, ftDateTime, ftFMTBcd, ftString, ftFloat };

class TField {
public:
    TField(TFieldType type, QString fieldName, int size = 0);
    virtual ~TField() = default;
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    QString FieldName;
    QString DisplayLabel;
    bool Required = false;
    bool ReadOnly = false;
    int Size;        // characters of a text, decimals of a fixed-point number
    int Precision = 15; // digits of a fixed-point number, decimals included; 19 or more: all that 64 bits hold

    TFieldType DataType() const { return type_; }
    QString DisplayName() const { return DisplayLabel.isEmpty() ? FieldName : DisplayLabel; }
    TClientDataSet *DataSet() const { return dataSet_; }
    int Index() const { return index_; }

    bool IsNull() const;
    Variant Value() const;
    void setValue(const Variant &value);
    void Clear() { setValue(Variant{}); }

    std::int64_t AsInteger() const;
    void setAsInteger(std::int64_t value) { setValue(value); }
    QDate AsDate() const;
    void setAsDate(const QDate &value) { setValue(value); }
    Fixed4 AsFixed() const;
    void setAsFixed(Fixed4 value) { setValue(value); }
    double AsFloat() const;
    void setAsFloat(double value) { setValue(value); }
    QString AsString() const;
    void setAsString(const QString &value) { setValue(value); }

    // The value as the user sees it in a grid (regional forms).
    QString DisplayText() const;
    static QString displayTextOf(TFieldType type, const Variant &value);

    // Converts a value to what this field holds; raises EDatabaseError when it cannot.
    virtual Variant convert(const Variant &value) const = 0;
    // Whether a value read from the database is held as it stands. A
    // fixed-point number is, whatever its digits: the field's precision
    // bounds what is set, so that every value a column holds reads and the
    // row can still be found by it.
    bool holds(const Variant &value) const;

protected:
    [[noreturn]] void conversionError(const Variant &value) const;

private:
    friend class TClientDataSet;
    TFieldType type_;
    TClientDataSet *dataSet_ = nullptr;
    int index_ = -1;
};

class TIntegerField : public TField {
public:
    explicit TIntegerField(QString fieldName) : TField(TFieldType::ftInteger, std::move(fieldName)) {}
    Variant convert(const Variant &value) const override;
};

class TLargeintField : public TField {
public:
    explicit TLargeintField(QString fieldName) : TField(TFieldType::ftLargeint, std::move(fieldName)) {}
    Variant convert(const Variant &value) const override;
};

class TDateField : public TField {
public:
    explicit TDateField(QString fieldName) : TField(TFieldType::ftDate, std::move(fieldName)) {}
    Variant convert(const Variant &value) const override;
};

class TDateTimeField : public TField {
public:
    explicit TDateTimeField(QString fieldName) : TField(TFieldType::ftDateTime, std::move(fieldName)) {}
    Variant convert(const Variant &value) const override;
};

// Fixed-point decimal: precision 15 with 4 decimals, rounded to the nearest.
// A value set must have at most Precision digits.
class TFMTBCDField : public TField {
public:
    explicit TFMTBCDField(QString fieldName) : TField(TFieldType::ftFMTBcd, std::move(fieldName), 4) {}
    Variant convert(const Variant &value) const override;
};

// Text of at most Size characters (code points, as Firebird counts them); a
// longer text is cut to it, never inside a character.
class TStringField : public TField {
public:
    TStringField(QString fieldName, int size) : TField(TFieldType::ftString, std::move(fieldName), size) {}
    Variant convert(const Variant &value) const override;
};

// Binary floating-point number (DOUBLE PRECISION, FLOAT), held as a double
// exactly as the column holds it, so that a row is found again by it.
class TFloatField : public TField {
public:
    explicit TFloatField(QString fieldName) : TField(TFieldType::ftFloat, std::move(fieldName)) {}
    Variant convert(const Variant &value) const override;
};

} // namespace quenlith
