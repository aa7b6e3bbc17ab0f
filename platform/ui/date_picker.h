#pragma once
// The date picker: a date only, shown in the regional short date format, with
// a drop-down calendar. It starts at 20 January 2003.
//
// Typing a date: digits fill the part of the date (day, month or year) that
// is selected and move on to the next part once it is full; the date
// separator ('/', and every separator of the format shown) moves on to the
// next part, except right after digits filled the part before and moved on by
// themselves, so that "05/11/26" and "051126" give the same date; at the last
// part it does nothing. A year shown with two digits also takes four: "2026"
// typed into it is the year 2026. Tab and Shift+Tab leave the picker for the
// next or previous control, as in any other field.
//
// The calendar drops down with the button, Alt+Down or F4. Moving in it shows
// the day under the cursor; Enter or a click on a day picks it; Esc, or a
// click elsewhere, closes it and the picker shows the date it had before.

#include <QDate>
#include <QDateEdit>
#include <QPointer>
#include <QString>

class QCalendarWidget;

namespace quenlith {

class TDateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget *parent = nullptr);

    QDate Date() const { return date(); }
    // setDate() is QDateEdit's own.

    // Drops the calendar down, as Alt+Down and F4 do.
    void DropDown();
    // The calendar while it is dropped down, else nullptr.
    QCalendarWidget *DroppedCalendar() const;

protected:
    // Tab and Shift+Tab leave the picker for the next control, as in any other
    // field; the parts of the date are reached by typing, with the separator
    // and the arrow keys.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isSeparator(QChar c) const;
    void separatorTyped();
    bool dayDigitTyped(QChar digit);
    bool yearDigitTyped(QChar digit);
    bool inTwoDigitYear() const;
    void keepTypedDay(QDate wanted);
    void startPart();
    QCalendarWidget *calendar();

    bool movedOnByDigits_ = false; // the current part was reached by filling the one before
    QString partDigits_;           // the digits typed into the current part so far
    int typedDay_ = 0;             // the day as typed, 0 when none was typed
    QPointer<QWidget> popup_;      // the calendar's drop-down window, once made
    QDate dateBeforeDrop_;
};

} // namespace quenlith
