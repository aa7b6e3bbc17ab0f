// The regional short date and long time formats.
//
// No application object here: nothing may adopt the environment's locale
// before InitRegionalFormats() does.

#include "os/regional_formats.h"

#include <QTest>

#include <clocale>

using namespace quenlith;

namespace {

// Puts the process back into the "C" locale when it goes away.
struct LocaleReset {
    ~LocaleReset() { std::setlocale(LC_ALL, "C"); }
};

QString EnvironmentOr(const char *name, const QString &fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

} // namespace

class RegionalFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void environmentLocale();
    void cFormats_data();
    void cFormats();
    void localeFormats_data();
    void localeFormats();
    void invalidValues();
};

// Runs first. The test's environment names the locale (LC_ALL) and the texts
// expected in it; without them, the "C" locale's.
void RegionalFormatsTest::environmentLocale()
{
    const QString date = EnvironmentOr("QUENLITH_EXPECT_SHORT_DATE", QStringLiteral("01/20/03"));
    const QString time = EnvironmentOr("QUENLITH_EXPECT_LONG_TIME", QStringLiteral("13:05:09"));
    if (!InitRegionalFormats())
        QSKIP(qPrintable(QStringLiteral("locale %1 is not on this machine").arg(qEnvironmentVariable("LC_ALL"))));
    QCOMPARE(ShortDateText(QDate(2003, 1, 20)), date);
    QCOMPARE(LongTimeText(QTime(13, 5, 9)), time);
    QVERIFY(InitRegionalFormats()); // a second call changes nothing
    QCOMPARE(ShortDateText(QDate(2003, 1, 20)), date);
}

void RegionalFormatsTest::cFormats_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("longTime");

    QTest::newRow("afternoon") << QDate(2003, 1, 20) << QTime(13, 5, 9) << "01/20/03" << "13:05:09";
    QTest::newRow("midnight") << QDate(1999, 12, 31) << QTime(0, 0, 0) << "12/31/99" << "00:00:00";
    QTest::newRow("last second") << QDate(2024, 2, 29) << QTime(23, 59, 59) << "02/29/24" << "23:59:59";
    QTest::newRow("milliseconds dropped") << QDate(2100, 7, 4) << QTime(8, 30, 0, 999) << "07/04/00" << "08:30:00";
}

void RegionalFormatsTest::cFormats()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, shortDate);
    QFETCH(QString, longTime);

    LocaleReset reset;
    QVERIFY(std::setlocale(LC_ALL, "C"));
    QCOMPARE(ShortDateText(date), shortDate);
    QCOMPARE(LongTimeText(time), longTime);
}

// Locales compiled for the test (LOCPATH); rows whose locale is missing are
// skipped.
void RegionalFormatsTest::localeFormats_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("longTime");

    QTest::newRow("12-hour clock") << QByteArray("en_US.UTF-8") << "01/20/2003" << "01:05:09 PM";
    QTest::newRow("day first") << QByteArray("es_CO.UTF-8") << "20/01/03" << "13:05:09";
    QTest::newRow("words in UTF-8") << QByteArray("ko_KR.UTF-8")
                                    << QStringLiteral("2003년 01월 20일") << QStringLiteral("13시 05분 09초");
    // The same words in a multibyte encoding other than UTF-8.
    QTest::newRow("words in EUC-KR") << QByteArray("ko_KR.EUC-KR")
                                     << QStringLiteral("2003년 01월 20일") << QStringLiteral("13시 05분 09초");
}

void RegionalFormatsTest::localeFormats()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, shortDate);
    QFETCH(QString, longTime);

    LocaleReset reset;
    if (!std::setlocale(LC_ALL, locale.constData()))
        QSKIP(qPrintable(QStringLiteral("locale %1 is not on this machine").arg(QString::fromLatin1(locale))));
    QCOMPARE(ShortDateText(QDate(2003, 1, 20)), shortDate);
    QCOMPARE(LongTimeText(QTime(13, 5, 9)), longTime);
}

void RegionalFormatsTest::invalidValues()
{
    QCOMPARE(ShortDateText(QDate()), QString());
    QCOMPARE(ShortDateText(QDate(2003, 2, 30)), QString());
    QCOMPARE(LongTimeText(QTime()), QString());
    QCOMPARE(LongTimeText(QTime(25, 0, 0)), QString());
}

QTEST_APPLESS_MAIN(RegionalFormatsTest)
#include "tst_regional_formats.moc"
