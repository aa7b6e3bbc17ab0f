#include "ui/date_picker.h"

#include "ui/date_format.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace quenlith {

namespace {

// The number of letters of the run that shows the year in a QDateTime format,
// 0 when it shows none; quoted text is passed over.
int YearDigits(const QString &format)
{
    bool quoted = false;
    int run = 0;
    int longest = 0;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        run = !quoted && c == u'y' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Shift, Control, Alt and the like pressed alone type nothing and move nothing.
bool IsModifierKey(int key)
{
    return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R || key == Qt::Key_Mode_switch;
}

} // namespace

TDateTimePicker::TDateTimePicker(QWidget *parent) : QDateEdit(QDate(2003, 1, 20), parent)
{
    setDisplayFormat(ShortDateFormat());
    setCalendarPopup(true);
}

bool TDateTimePicker::isSeparator(QChar c) const
{
    if (c == u'/')
        return true;
    if (c.isLetterOrNumber() || c.isSpace() || c == u'\'')
        return false;
    return displayFormat().contains(c);
}

bool TDateTimePicker::inTwoDigitYear() const
{
    return currentSection() == YearSection && YearDigits(displayFormat()) == 2;
}

void TDateTimePicker::startPart()
{
    movedOnByDigits_ = false;
    partDigits_.clear();
}

void TDateTimePicker::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Down && mods == Qt::AltModifier) ||
        (event->key() == Qt::Key_F4 && mods == Qt::NoModifier)) {
        event->accept();
        DropDown();
        return;
    }
    if (IsModifierKey(event->key())) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    const QChar typed = !(mods & ~Qt::ShiftModifier) && text.size() == 1 ? text.at(0) : QChar();
    if (!typed.isNull() && isSeparator(typed)) {
        event->accept();
        separatorTyped();
        return;
    }
    if (!typed.isDigit()) {
        typedDay_ = 0; // the day is no longer the one typed
        startPart();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (dayDigitTyped(typed) || yearDigitTyped(typed)) {
        event->accept();
        return;
    }
    const int part = currentSectionIndex();
    const Section section = currentSection();
    const QString digits = partDigits_ + typed;
    QDateEdit::keyPressEvent(event);
    const bool movedOn = currentSectionIndex() != part;
    if (movedOn) {
        startPart();
        movedOnByDigits_ = true;
    } else {
        partDigits_ = digits;
    }
    // Once a month or a year is typed whole (never halfway, while its
    // digits are being typed), the day typed comes back if it fits now.
    const int full = section == YearSection ? YearDigits(displayFormat()) : 2;
    if (movedOn || digits.size() >= full)
        keepTypedDay(date());
}

bool TDateTimePicker::dayDigitTyped(QChar digit)
{
    // The day is full after two digits, or after one that no day of any month
    // goes on from (4 to 9); "3" waits for a second digit also while the
    // month shown has fewer than 30 days (a date being typed before its month).
    if (currentSection() != DaySection)
        return false;
    const QString digits = partDigits_ + digit;
    const int day = digits.toInt();
    if (digits.size() > 2 || (digits.size() == 2 && day == 0))
        return true; // no such day: the key does nothing
    partDigits_ = digits;
    if (day > 0) {
        typedDay_ = day;
        const QDate shown = date();
        keepTypedDay(QDate(shown.year(), shown.month(), std::min(day, shown.daysInMonth())));
    }
    if (digits.size() == 2 || day > 3) {
        const bool last = currentSectionIndex() + 1 >= sectionCount();
        if (!last)
            QDateEdit::focusNextPrevChild(true); // the next part, selected
        startPart();
        movedOnByDigits_ = !last;
    }
    return true;
}

void TDateTimePicker::separatorTyped()
{
    // Right after the digits filled the part before, the separator that a
    // person types between the parts finds itself where it leads.
    if (movedOnByDigits_) {
        movedOnByDigits_ = false;
        return;
    }
    // At the last part it does nothing: the picker is left with Tab only.
    if (currentSectionIndex() + 1 >= sectionCount())
        return;
    QDateEdit::focusNextPrevChild(true); // the next part, selected
    startPart();
}

bool TDateTimePicker::yearDigitTyped(QChar digit)
{
    // The first two digits are the year as shown; a third and a fourth make
    // the four-digit year, taken when the fourth is typed.
    if (!inTwoDigitYear() || partDigits_.size() < 2)
        return false;
    partDigits_ += digit;
    if (partDigits_.size() < 4)
        return true;
    const int year = partDigits_.toInt();
    const QDate shown = date();
    const int days = QDate(year, shown.month(), 1).daysInMonth();
    keepTypedDay(QDate(year, shown.month(), std::min(shown.day(), days)));
    startPart();
    return true;
}

void TDateTimePicker::keepTypedDay(QDate wanted)
{
    // A day that the month shown could not hold (29 typed before February,
    // the year not yet typed) comes back once the date can hold it.
    if (typedDay_ > 0 && typedDay_ != wanted.day()) {
        const QDate typed(wanted.year(), wanted.month(), typedDay_);
        if (typed.isValid())
            wanted = typed;
    }
    if (wanted == date())
        return;
    const int part = currentSectionIndex();
    const bool selected = lineEdit()->hasSelectedText();
    setDate(wanted);
    if (selected)
        setSelectedSection(sectionAt(part));
    else
        setCurrentSectionIndex(part);
}

void TDateTimePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    typedDay_ = 0;
    startPart();
}

void TDateTimePicker::mousePressEvent(QMouseEvent *event)
{
    typedDay_ = 0;
    startPart();
    calendar(); // a press on the button drops it down
    QDateEdit::mousePressEvent(event);
}

QCalendarWidget *TDateTimePicker::calendar()
{
    QCalendarWidget *widget = calendarWidget(); // made at the first call
    if (widget && !popup_) {
        popup_ = widget->window();
        popup_->installEventFilter(this);
        // A day picked: the picker keeps it (connected after the picker's own
        // handling, which closes the calendar first).
        connect(widget, &QCalendarWidget::clicked, this, &TDateTimePicker::setDate);
        connect(widget, &QCalendarWidget::activated, this, &TDateTimePicker::setDate);
    }
    return widget;
}

QCalendarWidget *TDateTimePicker::DroppedCalendar() const
{
    return popup_ && popup_->isVisible() ? calendarWidget() : nullptr;
}

void TDateTimePicker::DropDown()
{
    if (!isEnabled() || isReadOnly() || !calendar() || DroppedCalendar())
        return;
    // Dropped down as a press on the picker's button drops it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF button =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, button, mapToGlobal(button), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

bool TDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == popup_) {
        // Moving in the calendar shows each day in the picker; closing it
        // puts back the date it had, and a day picked is set again after.
        if (event->type() == QEvent::Show)
            dateBeforeDrop_ = date();
        else if (event->type() == QEvent::Hide && dateBeforeDrop_.isValid())
            setDate(dateBeforeDrop_);
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace quenlith
