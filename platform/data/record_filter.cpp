/*
 * Reads a filter text of the one form NAME = literal into a field index and the value a row must
 * hold. The regular expression splits the text, the caller's lookup finds the field, and the
 * field's own conversion turns the literal into the value that matches() compares against.
 */
#include "record_filter.h"

#include "date_literal.h"
#include "db_errors.h"
#include "fields.h"

#include <QRegularExpression>

namespace quenlith {

RecordFilter::RecordFilter(const QString &text, const std::function<TField *(const QString &)> &findField)
{
    // A quoted literal doubles any inner quote; a number may carry a sign and a decimal point or
    // comma, as in -12,5.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_$]*)\\s*=\\s*('(?:[^']|'')*'|[-+]?[0-9]+(?:[.,][0-9]+)?)\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        throw EDatabaseError(QStringLiteral("Filter expression not understood: %1").arg(text));
    TField *field = findField(match.captured(1));
    if (!field)
        throw EDatabaseError(QStringLiteral("Filter names an unknown field: %1").arg(match.captured(1)));
    fieldIndex_ = field->Index();

    QString literal = match.captured(2);
    Variant raw;
    if (literal.startsWith(u'\'')) {
        // Strips the outer quotes and undoes the doubling: 'it''s' becomes it's.
        literal = literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (field->DataType() == TFieldType::ftDate || field->DataType() == TFieldType::ftDateTime) {
            const auto date = ParseDateLiteralText(literal);
            if (!date)
                throw EDatabaseError(QStringLiteral("Filter: '%1' is not a date").arg(literal));
            raw = *date;
        } else {
            raw = literal;
        }
    } else {
        raw = literal;
    }
    try {
        // A literal the field cannot take is reported with the text as it was written, in place of
        // the conversion's own message.
        value_ = field->convert(raw);
    } catch (const EDatabaseError &) {
        throw EDatabaseError(QStringLiteral("Filter: %1 cannot be compared with field '%2'").arg(match.captured(2), field->FieldName));
    }
}

} // namespace quenlith
