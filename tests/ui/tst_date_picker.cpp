// The date picker and the regional short date format it shows.

#include "support/ui/test_main.h"
#include "ui/date_format.h"
#include "ui/date_picker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include <langinfo.h>

using namespace quenlith;

class DatePickerTest : public QObject {
    Q_OBJECT

private slots:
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
};

QUENLITH_TEST_MAIN(DatePickerTest)
#include "tst_date_picker.moc"
