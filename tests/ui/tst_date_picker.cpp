// The date picker and the regional short date format it shows; a date typed
// as a person types it, and the drop-down calendar. The test runs in the
// locale its environment names (LC_ALL), once day-first (es_CO) and once in
// the "C" locale, month first.

#include "support/ui/test_main.h"
#include "ui/date_format.h"
#include "ui/date_picker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <clocale>
#include <langinfo.h>

using namespace quenlith;

namespace {

// A field before the picker and one after it, as in a form; the picker shows
// 15 December 2025 (or another start) and has the focus, its first part
// selected, as when the program gives it the focus.
struct PickerForm {
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    TDateTimePicker *picker = new TDateTimePicker(&window);
    QLineEdit *after = new QLineEdit(&window);

    explicit PickerForm(const QString &format = QString(), const QDate &start = QDate(2025, 12, 15))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(picker);
        layout->addWidget(after);
        if (!format.isEmpty())
            picker->setDisplayFormat(format);
        picker->setDate(start);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the picker's window did not become active");
        picker->setFocus(Qt::OtherFocusReason);
    }
};

// Keys go where the focus is, as a keyboard's do. On a Spanish keyboard '/'
// is Shift+7: Shift goes down first, alone.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}
void Type(const QString &keys, bool shiftedSlash = false)
{
    for (const QChar c : keys) {
        QWidget *focused = QApplication::focusWidget();
        if (c == u'/' && shiftedSlash) {
            QTest::keyPress(focused, Qt::Key_Shift, Qt::ShiftModifier);
            QTest::keyClick(focused, '/', Qt::ShiftModifier);
            QTest::keyRelease(focused, Qt::Key_Shift);
        } else {
            QTest::keyClick(focused, c.toLatin1());
        }
    }
}

} // namespace

class DatePickerTest : public QObject {
    Q_OBJECT

private slots:
    // The picker shows the short date format of the locale that the
    // environment names.
    void regionalFormat()
    {
        const QByteArray wanted = qgetenv("LC_ALL");
        const char *inForce = std::setlocale(LC_TIME, nullptr);
        if (!wanted.isEmpty() && (!inForce || wanted != inForce))
            QSKIP(qPrintable("locale " + wanted + " is not on this machine"));
        if (!qEnvironmentVariableIsSet("QUENLITH_EXPECT_DATE_FORMAT"))
            QSKIP("no format expected: the test runs in the environment's own locale");
        QCOMPARE(TDateTimePicker().displayFormat(), qEnvironmentVariable("QUENLITH_EXPECT_DATE_FORMAT"));
    }

    void strftimeFormats_data()
    {
        QTest::addColumn<QByteArray>("strftime");
        QTest::addColumn<QString>("qt");

        QTest::newRow("C locale") << QByteArray("%m/%d/%y") << "MM/dd/yy";
        QTest::newRow("day first, long year") << QByteArray("%d/%m/%Y") << "dd/MM/yyyy";
        QTest::newRow("ISO") << QByteArray("%F") << "yyyy-MM-dd";
        QTest::newRow("%D") << QByteArray("%D") << "MM/dd/yy";
        QTest::newRow("dots") << QByteArray("%d.%m.%Y") << "dd.MM.yyyy";
        QTest::newRow("unpadded day") << QByteArray("%e/%m/%Y") << "d/MM/yyyy";
        QTest::newRow("glibc flag") << QByteArray("%-d/%m/%Y") << "dd/MM/yyyy";
        QTest::newRow("words are quoted") << QByteArray("%e de %B de %Y") << "d' de 'MMMM' de 'yyyy";
        QTest::newRow("quote doubled") << QByteArray("%d'%m") << "dd''MM";
        QTest::newRow("quote among words") << QByteArray("%d o'clock") << "dd' o''clock'";
        QTest::newRow("percent") << QByteArray("%d%%") << "dd%";
        QTest::newRow("time has no date form") << QByteArray("%d/%m/%Y %H") << "";
        QTest::newRow("dangling percent") << QByteArray("%d/%") << "";
    }

    void strftimeFormats()
    {
        QFETCH(QByteArray, strftime);
        QFETCH(QString, qt);
        QCOMPARE(QtDateFormatFromStrftime(strftime), qt);
    }

    // A quoted literal reads back as the same text.
    void literalsRoundTrip()
    {
        const QString format = QtDateFormatFromStrftime("%e de %B de %Y");
        const QDate date(2003, 1, 20);
        QCOMPARE(QLocale::c().toString(date, format), QStringLiteral("20 de January de 2003"));
        QCOMPARE(QLocale::c().toString(date, QtDateFormatFromStrftime("%d'%m")), QStringLiteral("20'01"));
        QCOMPARE(QLocale::c().toString(date, QtDateFormatFromStrftime("%d o'clock")), QStringLiteral("20 o'clock"));
    }

    // The picker starts at 20 January 2003, shows the date only in the
    // regional short form, and drops a calendar down.
    void startsAtItsStoredDate()
    {
        TDateTimePicker picker;
        QCOMPARE(picker.Date(), QDate(2003, 1, 20));
        QCOMPARE(picker.displayFormat(), ShortDateFormat());
        QCOMPARE(ShortDateFormat(), QtDateFormatFromStrftime(nl_langinfo(D_FMT)));
        QCOMPARE(picker.displayedSections() & QDateTimeEdit::TimeSections_Mask, 0);
        QVERIFY(picker.calendarPopup());
        QCOMPARE(picker.findChild<QLineEdit *>()->text(),
                 QLocale::system().toString(QDate(2003, 1, 20), ShortDateFormat()));

        picker.setDate(QDate(2024, 2, 29));
        QCOMPARE(picker.Date(), QDate(2024, 2, 29));
    }

    // Typing a date with the keyboard sets it, two-digit years in this century.
    void typing()
    {
        QWidget window;
        auto *picker = new TDateTimePicker(&window);
        picker->setDisplayFormat(QStringLiteral("dd/MM/yy"));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, QStringLiteral("15"));
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, QStringLiteral("05"));
        QCOMPARE(picker->Date(), QDate(2005, 1, 15));
    }

    // A date typed with the keyboard, key by key, into the picker that has
    // the focus with its first part selected: the separator goes to the next
    // part and never out of the picker, digits move on when a part is full,
    // a four-digit year is taken whole. The parts come in the order of the
    // format: the same keys give another date month first.
    void typedDates_data()
    {
        QTest::addColumn<QString>("format"); // empty: the locale's
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("shiftedSlash");
        QTest::addColumn<QDate>("dayFirst");
        QTest::addColumn<QDate>("monthFirst");

        const QString locale;
        const QDate december(2025, 12, 15);
        QTest::newRow("two digits a part, separators")
            << locale << december << "05/11/26" << false << QDate(2026, 11, 5) << QDate(2026, 5, 11);
        QTest::newRow("Spanish keyboard: Shift+7")
            << locale << december << "05/11/26" << true << QDate(2026, 11, 5) << QDate(2026, 5, 11);
        QTest::newRow("digits only, four-digit year")
            << locale << december << "05112026" << false << QDate(2026, 11, 5) << QDate(2026, 5, 11);
        QTest::newRow("separators, four-digit year")
            << locale << december << "05/11/2026" << false << QDate(2026, 11, 5) << QDate(2026, 5, 11);
        QTest::newRow("digits only, two-digit year")
            << locale << december << "051126" << false << QDate(2026, 11, 5) << QDate(2026, 5, 11);
        QTest::newRow("one digit that fills a part")
            << locale << december << "5/9/26" << false << QDate(2026, 9, 5) << QDate(2026, 5, 9);
        QTest::newRow("one digit that could go on")
            << locale << december << "1/1/27" << false << QDate(2027, 1, 1) << QDate(2027, 1, 1);
        QTest::newRow("one and two digits")
            << locale << december << "1/12/24" << false << QDate(2024, 12, 1) << QDate(2024, 1, 12);
        QTest::newRow("year left as it was")
            << locale << december << "03/04" << false << QDate(2025, 4, 3) << QDate(2025, 3, 4);
        QTest::newRow("separator after the last part")
            << locale << december << "05/11/26//" << false << QDate(2026, 11, 5) << QDate(2026, 5, 11);
        QTest::newRow("leap day, two-digit year")
            << "dd/MM/yy" << december << "29/02/24" << false << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("leap day, four-digit year")
            << "dd/MM/yy" << december << "29/02/2024" << false << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        // The day typed is kept although the month shown could not hold it
        // while the month was being typed.
        QTest::newRow("a day February cannot hold")
            << "dd/MM/yy" << QDate(2025, 2, 15) << "30/12/25" << false << QDate(2025, 12, 30) << QDate(2025, 12, 30);
        QTest::newRow("the format's own separator")
            << "dd.MM.yy" << december << "05.11.26" << false << QDate(2026, 11, 5) << QDate(2026, 11, 5);
        QTest::newRow("'/' in a format of dots")
            << "dd.MM.yy" << december << "05/11/26" << false << QDate(2026, 11, 5) << QDate(2026, 11, 5);
        QTest::newRow("year first, four digits")
            << "yyyy-MM-dd" << december << "2026-11-05" << false << QDate(2026, 11, 5) << QDate(2026, 11, 5);
    }

    void typedDates()
    {
        QFETCH(QString, format);
        QFETCH(QDate, start);
        QFETCH(QString, keys);
        QFETCH(bool, shiftedSlash);
        QFETCH(QDate, dayFirst);
        QFETCH(QDate, monthFirst);

        PickerForm form(format, start);
        const bool monthIsFirst = form.picker->sectionAt(0) == QDateTimeEdit::MonthSection;
        const QDate expected = monthIsFirst ? monthFirst : dayFirst;
        Type(keys, shiftedSlash);
        QCOMPARE(QApplication::focusWidget(), form.picker);
        QCOMPARE(form.picker->Date(), expected);
        QVERIFY(form.after->text().isEmpty());
        QVERIFY(form.before->text().isEmpty());

        // Tab leaves the picker with the date it shows.
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.after);
        QCOMPARE(form.picker->Date(), expected);
        QCOMPARE(form.picker->text(), QLocale().toString(expected, form.picker->displayFormat()));
        QVERIFY(form.after->text().isEmpty());
    }

    // Tab and Shift+Tab leave the picker from any of its parts.
    void tabLeaves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab from the first part") << "" << true;
        QTest::newRow("Tab from the second part") << "05" << true;
        QTest::newRow("Tab from the last part") << "05/11" << true;
        QTest::newRow("Shift+Tab from the first part") << "" << false;
        QTest::newRow("Shift+Tab from the last part") << "05/11" << false;
    }

    void tabLeaves()
    {
        QFETCH(QString, typed);
        QFETCH(bool, forward);
        PickerForm form;
        Type(typed);
        QCOMPARE(QApplication::focusWidget(), form.picker);
        if (forward)
            Press(Qt::Key_Tab);
        else
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), forward ? form.after : form.before);
    }

    // Alt+Down and F4 drop the calendar down at the picker's date; moving in
    // it shows the day; Enter picks it; Esc closes it and leaves the date as
    // it was. The focus comes back to the picker.
    void calendar_data()
    {
        QTest::addColumn<int>("dropKey");
        QTest::addColumn<int>("dropModifiers");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QDate>("expected");

        const QDate before(2025, 12, 15);
        const QDate nextWeek(2025, 12, 22);
        QTest::newRow("Alt+Down, Enter") << int(Qt::Key_Down) << int(Qt::AltModifier) << int(Qt::Key_Return)
                                         << nextWeek;
        QTest::newRow("F4, Enter") << int(Qt::Key_F4) << int(Qt::NoModifier) << int(Qt::Key_Return) << nextWeek;
        QTest::newRow("F4, keypad Enter") << int(Qt::Key_F4) << int(Qt::NoModifier) << int(Qt::Key_Enter) << nextWeek;
        QTest::newRow("Alt+Down, Esc") << int(Qt::Key_Down) << int(Qt::AltModifier) << int(Qt::Key_Escape) << before;
        QTest::newRow("F4, Esc") << int(Qt::Key_F4) << int(Qt::NoModifier) << int(Qt::Key_Escape) << before;
    }

    void calendar()
    {
        QFETCH(int, dropKey);
        QFETCH(int, dropModifiers);
        QFETCH(int, closeKey);
        QFETCH(QDate, expected);

        PickerForm form;
        QVERIFY(!form.picker->DroppedCalendar());
        Press(dropKey, Qt::KeyboardModifiers(dropModifiers));
        QCalendarWidget *calendar = form.picker->DroppedCalendar();
        QVERIFY(calendar);
        QCOMPARE(form.picker->Date(), QDate(2025, 12, 15)); // Alt+Down did not step the date
        QCOMPARE(calendar->selectedDate(), QDate(2025, 12, 15));
        QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
        Press(Qt::Key_Down);
        QCOMPARE(calendar->selectedDate(), QDate(2025, 12, 22));
        Press(closeKey, closeKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(!form.picker->DroppedCalendar());
        QCOMPARE(form.picker->Date(), expected);
        QCOMPARE(QApplication::focusWidget(), form.picker);
        QVERIFY(form.window.isVisible());

        // The calendar drops down again, at the date the picker shows.
        Press(Qt::Key_F4);
        QVERIFY(form.picker->DroppedCalendar());
        QCOMPARE(form.picker->DroppedCalendar()->selectedDate(), expected);
        Press(Qt::Key_Escape);
        QVERIFY(!form.picker->DroppedCalendar());
        QCOMPARE(form.picker->Date(), expected);
    }
};

QUENLITH_TEST_MAIN(DatePickerTest)
#include "tst_date_picker.moc"
