#pragma once
// The filter text of a client dataset. It understands the one form the program
// writes: FIELD = literal, where the literal is a quoted date or text, or a number.

#include "variant.h"

#include <QString>
#include <functional>

namespace quenlith {

class TField;

class RecordFilter {
public:
    // Reads `text` against the dataset's fields (looked up by name). Raises
    // EDatabaseError naming what it could not read.
    RecordFilter(const QString &text, const std::function<TField *(const QString &)> &findField);

    int fieldIndex() const { return fieldIndex_; }
    // The value a row's field must hold, as the field holds it.
    const Variant &value() const { return value_; }
    bool matches(const Variant &fieldValue) const { return !VariantIsNull(fieldValue) && fieldValue == value_; }

private:
    int fieldIndex_ = -1;
    Variant value_;
};

} // namespace quenlith
