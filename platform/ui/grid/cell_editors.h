#pragma once
// The grid's cell editors, one kind per field type: a date box taking the
// regional short date form, with a drop-down calendar; a fixed-point box that
// takes at most four decimals; a text box of at most the field's size in
// characters; an integer box. Every editor is a line edit, so the grid opens,
// reads and closes them alike; CellValue turns an editor's text back into a
// value of its field.

#include "data/variant.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <optional>

class QCalendarWidget;

namespace quenlith {

class TField;

// A new editor for the field's kind, a child of `parent`.
QLineEdit *CreateCellEditor(const TField &field, QWidget *parent);

// The text an editor starts with: the field's value in the current row, as
// the grid shows it.
QString CellEditText(const TField &field);

// The value that an editor's text stands for: empty text is null; a date in
// the regional short form; a fixed-point number with '.' or ',' before the
// decimals. Raises EDatabaseError when the text is no value of the field.
Variant CellValue(const TField &field, const QString &text);

// Reads a date written in the order of a date format (a QDateTime format such
// as "MM/dd/yy" or "dd.MM.yyyy"): day, month and year as digits with any
// separators between them; a missing year is this year; a year of one or two
// digits falls within the fifty years either side of today.
std::optional<QDate> ParseDateText(const QString &text, const QString &format, const QDate &today);

// Accepts what a fixed-point field can hold while it is typed: a sign, up to
// `wholeDigits` digits, '.' or ',' and up to four decimals.
class FixedPointValidator : public QValidator {
    Q_OBJECT

public:
    FixedPointValidator(int wholeDigits, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    int wholeDigits_;
};

// Keeps a text to at most `limit` characters, counted as the database counts
// them (a character beyond the Basic Multilingual Plane is one, though a
// QString holds it as two units). What is put in past the room is cut off
// where it was put in, as a line edit's own length limit does, and never
// half of a character.
class CharacterLimitValidator : public QValidator {
    Q_OBJECT

public:
    CharacterLimitValidator(int limit, QObject *parent);
    int limit() const { return limit_; }
    State validate(QString &input, int &pos) const override;

private:
    int limit_;
};

// The date editor: the date as text in the regional short form, and a button
// (or Alt+Down, F4) that drops a calendar down; picking a day writes it.
class DateCellEditor : public QLineEdit {
    Q_OBJECT

public:
    explicit DateCellEditor(QWidget *parent = nullptr);

    void showCalendar();
    // The calendar while it is dropped down, else nullptr.
    QCalendarWidget *calendar() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(const QDate &date);

    QPointer<QWidget> popup_;
    QCalendarWidget *calendar_ = nullptr; // owned by popup_
};

} // namespace quenlith
