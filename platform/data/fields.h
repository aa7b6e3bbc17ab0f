#pragma once
// The fields of a client dataset: what each column holds, its label, whether it
// is required, and typed access to its value in the current row.

#include "variant.h"

#include <QString>
#include <cstdint>

namespace quenlith {

class TClientDataSet;

enum class TFieldType { ftInteger, ftLargeint, ftDate, ftDateTime, ftFMTBcd, ftString };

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
    int Precision = 15;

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
    QString AsString() const;
    void setAsString(const QString &value) { setValue(value); }

    // The value as the user sees it in a grid (regional forms).
    QString DisplayText() const;
    static QString displayTextOf(TFieldType type, const Variant &value);

    // Converts a value to what this field holds; raises EDatabaseError when it cannot.
    virtual Variant convert(const Variant &value) const = 0;
    // Whether a value is already what this field holds, as it stands.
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
class TFMTBCDField : public TField {
public:
    explicit TFMTBCDField(QString fieldName) : TField(TFieldType::ftFMTBcd, std::move(fieldName), 4) {}
    Variant convert(const Variant &value) const override;
};

// Text of at most Size characters; a longer text is cut to it.
class TStringField : public TField {
public:
    TStringField(QString fieldName, int size) : TField(TFieldType::ftString, std::move(fieldName), size) {}
    Variant convert(const Variant &value) const override;
};

} // namespace quenlith
