// The cell editors by field type, reading dates in the regional order, and
// turning an editor's text into a field value.

#include "ui/grid/cell_editors.h"

#include "data/code_points.h"
#include "data/db_errors.h"
#include "data/fields.h"
#include "data/fixed_point.h"
#include "os/regional_formats.h"
#include "ui/date_format.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quenlith {

namespace {

// Digits of a fixed-point field before the decimal point: precision 15 with
// four decimals leaves eleven.
int WholeDigits(const TField &field)
{
    // Keeps at least one whole digit when the decimals take up the whole precision, e.g. precision
    // 4 with size 4 gives 0, raised to 1.
    return std::max(1, field.Precision - field.Size);
}

// A 12 x 12 transparent pixmap with a black downward triangle, drawn without antialiasing so its
// edges stay sharp.
QIcon DropDownIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPoint arrow[] = {{2, 4}, {9, 4}, {5, 8}};
    painter.drawPolygon(arrow, 3);
    return QIcon(pixmap);
}

// Being noreturn, a call here ends its case in CellValue's switch, so the fixed-point case never
// falls through into the integer case.
[[noreturn]] void NotAValue(const TField &field, const QString &text)
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(text, field.DisplayName()));
}

// The order in which day, month and year come in a QDateTime format, and
// whether the month is written as a name.
struct DateOrder {
    QString order; // some arrangement of 'd', 'M' and 'y'
    bool monthNames = false;
};

// Skips quoted literal text and records only the first run of each letter. For "dddd, d MMMM
// yyyy": "dddd" is a weekday and skipped, then 'd' gives "d", "MMMM" gives "dM" and sets
// monthNames, "yyyy" gives "dMy".
DateOrder OrderOf(const QString &format)
{
    DateOrder result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != u'd' && c != u'M' && c != u'y'))
            continue;
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'M' && run >= 3)
            result.monthNames = true;
        if (c == u'd' && run >= 3) { // a weekday name: no part of the date
            i += run - 1;
            continue;
        }
        if (!result.order.contains(c))
            result.order += c;
        // Steps past the rest of the run; the loop's own increment then lands on the next
        // character.
        i += run - 1;
    }
    return result;
}

} // namespace

std::optional<QDate> ParseDateText(const QString &text, const QString &format, const QDate &today)
{
    const QString trimmed = text.trimmed();
    const DateOrder order = OrderOf(format);
    // A format that names months or lacks one of the three parts is left to QLocale, which reads
    // the text in that exact format.
    if (order.monthNames || order.order.size() != 3) {
        const QDate date = QLocale::system().toDate(trimmed, format);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // Digits and separators only.
    for (const QChar c : trimmed) {
        if (c.isLetter())
            return std::nullopt;
    }
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QStringList groups;
    // Any run of non-digits separates groups: "3/14/24" gives "3", "14", "24".
    for (auto it = digits.globalMatch(trimmed); it.hasNext();)
        groups.append(it.next().captured());
    QString used = order.order;
    // Two groups mean day and month only, in the format's order, and the year stays today's; one
    // group, or four or more, is no date.
    if (groups.size() == 2)
        used.remove(u'y');
    else if (groups.size() != 3)
        return std::nullopt;

    int day = 0, month = 0, year = today.year();
    for (qsizetype i = 0; i < used.size(); ++i) {
        const QString &group = groups.at(i);
        // More than four digits is no day, month or year, and keeps toInt within range.
        if (group.size() > 4)
            return std::nullopt;
        const int value = group.toInt();
        switch (used.at(i).unicode()) {
        case u'd':
            day = value;
            break;
        case u'M':
            month = value;
            break;
        default:
            year = value;
            if (group.size() <= 2) {
                // Within the fifty years either side of today.
                const int base = today.year() - 50;
                // With today in 2024 the base is 1974 and its century 1900: "24" gives 1924, below
                // the base, so 2024; "80" stays 1980; "5" gives 2005. A four-digit group such as
                // "0024" is taken as it stands.
                year += base / 100 * 100;
                if (year < base)
                    year += 100;
            }
            break;
        }
    }
    // A day or month out of range (a zero, month 13, 31 February) makes the date invalid, and
    // nothing is returned.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

FixedPointValidator::FixedPointValidator(int wholeDigits, QObject *parent)
    : QValidator(parent), wholeDigits_(wholeDigits)
{
}

QValidator::State FixedPointValidator::validate(QString &input, int &) const
{
    // Text that can never become a value is Invalid and is refused; text of the right shape that
    // ParseFixed reads no value from stays Intermediate, so typing can go on.
    const QRegularExpression shape(
        QStringLiteral("^\\s*[+-]?\\d{0,%1}([.,]\\d{0,4})?\\s*$").arg(wholeDigits_));
    if (!shape.match(input).hasMatch())
        return Invalid;
    return ParseFixed(input) ? Acceptable : Intermediate;
}

CharacterLimitValidator::CharacterLimitValidator(int limit, QObject *parent) : QValidator(parent), limit_(limit) {}

QValidator::State CharacterLimitValidator::validate(QString &input, int &pos) const
{
    // Counted in characters, not UTF-16 units; anything within the limit passes unchanged.
    const qsizetype excess = CodePoints(input) - limit_;
    if (excess <= 0)
        return Acceptable;
    // What was just typed or pasted ends at the cursor: the characters that
    // do not fit go from there back; any still too many, from the end.
    const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
    const QString head = input.left(cursor);
    const QString kept = LeftCodePoints(head, std::max<qsizetype>(0, CodePoints(head) - excess));
    // Example: limit 5, "abcd" with "XYZ" pasted at 2 gives "abXYZcd" with the cursor at 5 and an
    // excess of 2: the head "abXYZ" keeps "abX", the tail "cd" fits the two left, giving "abXcd"
    // with the cursor at 3. When the head holds fewer characters than the excess, it is emptied
    // and the tail is cut from its end.
    input = kept + LeftCodePoints(input.mid(cursor), limit_ - CodePoints(kept));
    // The cursor is set in UTF-16 units, which is what QLineEdit counts.
    pos = static_cast<int>(kept.size());
    return Acceptable;
}

DateCellEditor::DateCellEditor(QWidget *parent) : QLineEdit(parent)
{
    // A date written with digits only takes no letters.
    if (!OrderOf(ShortDateFormat()).monthNames)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\p{L}]*")), this));
    // The trailing drop-down button; its empty tooltip keeps it from showing one.
    QAction *drop = addAction(DropDownIcon(), QLineEdit::TrailingPosition);
    drop->setToolTip(QString());
    connect(drop, &QAction::triggered, this, &DateCellEditor::showCalendar);
}

QCalendarWidget *DateCellEditor::calendar() const
{
    // popup_ is a QPointer, so this is nullptr also once the popup has been destroyed.
    return popup_ && popup_->isVisible() ? calendar_ : nullptr;
}

void DateCellEditor::showCalendar()
{
    if (!popup_) {
        // Built on first use and reused; as a Qt::Popup it closes when a click lands outside it.
        auto *popup = new QWidget(this, Qt::Popup); // owned by the editor
        auto *layout = new QVBoxLayout(popup);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup);
        calendar_->setGridVisible(false);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateCellEditor::pick);
        // A click or an activation (Enter, double click) on a day both write it.
        connect(calendar_, &QCalendarWidget::activated, this, &DateCellEditor::pick);
        popup_ = popup;
    }
    const auto date = ParseDateText(text(), ShortDateFormat(), QDate::currentDate());
    // The calendar opens on the date typed so far, or on today when the text reads as no date.
    calendar_->setSelectedDate(date ? *date : QDate::currentDate());
    // Sized before its height and width are read for placement.
    popup_->adjustSize();
    QPoint below = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (below.y() + popup_->height() > area.bottom())
            below.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // Placed above the editor when it would pass the screen's bottom. std::max keeps the upper
        // bound of the clamp no lower than its lower bound when the popup is wider than the screen
        // area.
        below.setX(std::clamp(below.x(), area.left(), std::max(area.left(), area.right() - popup_->width())));
    }
    popup_->move(below);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateCellEditor::pick(const QDate &date)
{
    setText(ShortDateText(date));
    if (popup_)
        popup_->hide();
    setFocus(Qt::PopupFocusReason);
}

void DateCellEditor::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) ||
        (event->key() == Qt::Key_F4 && !(event->modifiers() & ~Qt::KeypadModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QLineEdit *CreateCellEditor(const TField &field, QWidget *parent)
{
    QLineEdit *editor = nullptr;
    switch (field.DataType()) {
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        editor = new DateCellEditor(parent);
        break;
    case TFieldType::ftFMTBcd:
        editor = new QLineEdit(parent);
        editor->setValidator(new FixedPointValidator(WholeDigits(field), editor));
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        editor = new QLineEdit(parent);
        editor->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^\\s*[+-]?\\d{0,%1}\\s*$")
                                   .arg(field.DataType() == TFieldType::ftInteger ? 10 : 19)),
            editor));
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case TFieldType::ftString:
        editor = new QLineEdit(parent);
        // A size of zero or less sets no limit.
        if (field.Size > 0)
            editor->setValidator(new CharacterLimitValidator(field.Size, editor));
        break;
    case TFieldType::ftFloat: // the field reads the text
        editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    // Frameless, so the editor sits flush inside the cell.
    editor->setFrame(false);
    return editor;
}

QString CellEditText(const TField &field)
{
    return field.DisplayText();
}

Variant CellValue(const TField &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Blank text, spaces included, clears the field to null.
    if (trimmed.isEmpty())
        return Variant{};
    switch (field.DataType()) {
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        if (const auto date = ParseDateText(trimmed, ShortDateFormat(), QDate::currentDate()))
            return *date;
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(trimmed));
    case TFieldType::ftFMTBcd:
        if (const auto value = ParseFixed(trimmed))
            return *value;
        NotAValue(field, trimmed);
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        bool ok = false;
        const qlonglong value = trimmed.toLongLong(&ok);
        if (!ok)
            NotAValue(field, trimmed);
        // The value goes into the Variant as a 64-bit integer for both integer types.
        return static_cast<std::int64_t>(value);
    }
    case TFieldType::ftString:
    case TFieldType::ftFloat:
        break;
    }
    // String and float fields get the text as typed, untrimmed; the field itself reads it.
    return text;
}

} // namespace quenlith
