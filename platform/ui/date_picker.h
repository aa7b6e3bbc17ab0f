#pragma once
// The date picker: a date only, shown in the regional short date format, with
// a drop-down calendar. It starts at 20 January 2003.

#include <QDate>
#include <QDateEdit>

namespace quenlith {

class TDateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget *parent = nullptr);

    QDate Date() const { return date(); }
    // setDate() is QDateEdit's own.

protected:
    // Tab and Shift+Tab leave the picker for the next control, as in any other
    // field; the parts of the date are reached with the arrow keys.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace quenlith
