// Fixed-point values: reading texts, writing them back, and rescaling from the
// database's scaled integers, with rounding to the nearest.

#include "data/date_literal.h"
#include "data/fixed_point.h"

#include <QTest>

using namespace quenlith;

// Checks the fixed-point type, which stores a number as a whole count of ten-thousandths.
// ParseFixed turns text into units, and FixedToText and FixedToSqlNumber write the units back as
// text. FixedFromScaled and FixedToScaled convert to and from an integer with a decimal scale.
// Each _data slot builds rows, and its partner slot fetches each row by column name and compares.
// dateLiteral checks the quoted ISO date text and its parser.
class TestFixedPoint : public QObject {
    Q_OBJECT
private slots:
    // Units are ten-thousandths, so "16.5" is 16.5 × 10000 = 165000. A fifth decimal rounds half
    // away from zero: -1.23455 gives -12345.5 units, which rounds to -12346. Rows with ok false
    // carry 0 units only to fill the column.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("units");
        QTest::newRow("whole") << "19" << true << 190000LL;
        QTest::newRow("fraction") << "16.5" << true << 165000LL;
        QTest::newRow("comma separator") << "16,5" << true << 165000LL;
        QTest::newRow("four decimals") << "0.8000" << true << 8000LL;
        QTest::newRow("fifth decimal rounds up") << "0.00005" << true << 1LL;
        QTest::newRow("fifth decimal rounds down") << "0.00004" << true << 0LL;
        QTest::newRow("negative rounds away") << "-1.23455" << true << -12346LL;
        QTest::newRow("blanks around") << "  7 " << true << 70000LL;
        QTest::newRow("no integer part") << ".25" << true << 2500LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("letters") << "abc" << false << 0LL;
        QTest::newRow("exponent") << "1e2" << false << 0LL;
        QTest::newRow("two points") << "1.2.3" << false << 0LL;
        // Twenty nines times 10000 lies beyond the int64 range of units, so parsing gives no
        // value.
        QTest::newRow("too large") << "99999999999999999999" << false << 0LL;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, units);
        const auto value = ParseFixed(text);
        QCOMPARE(value.has_value(), ok);
        // Units are read only for a parsed value, since dereferencing an empty optional is
        // undefined.
        if (ok)
            QCOMPARE(value->units, units);
    }

    // FixedToText always shows four decimals. FixedToSqlNumber drops trailing zeros and a bare
    // point, so 190000 gives "19.0000" and "19".
    void texts_data()
    {
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("sql");
        QTest::newRow("whole") << 190000LL << "19.0000" << "19";
        QTest::newRow("fraction") << 165000LL << "16.5000" << "16.5";
        QTest::newRow("small") << 1LL << "0.0001" << "0.0001";
        QTest::newRow("negative") << -2500LL << "-0.2500" << "-0.25";
        QTest::newRow("zero") << 0LL << "0.0000" << "0";
        // INT64_MIN has no positive counterpart in int64, so this row checks that all its digits
        // still come out in both forms.
        QTest::newRow("smallest") << qlonglong(INT64_MIN) << "-922337203685477.5808" << "-922337203685477.5808";
    }
    void texts()
    {
        QFETCH(qlonglong, units);
        QFETCH(QString, full);
        QFETCH(QString, sql);
        QCOMPARE(FixedToText(Fixed4::fromUnits(units)), full);
        QCOMPARE(FixedToSqlNumber(Fixed4::fromUnits(units)), sql);
    }

    // Raw is an integer times 10 to the power of scale, and rescaling brings it to four decimals.
    // 1650 at -2 is 16.50, and times 100 gives 165000. 1234550 at -6 is 1.234550; dividing by 100
    // gives 12345.5, which rounds to 12346.
    void rescale_data()
    {
        QTest::addColumn<qlonglong>("raw");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("units");
        QTest::newRow("numeric(15,4)") << 165000LL << -4 << true << 165000LL;
        QTest::newRow("numeric(15,2)") << 1650LL << -2 << true << 165000LL;
        QTest::newRow("integer") << 19LL << 0 << true << 190000LL;
        QTest::newRow("six decimals, half up") << 1234550LL << -6 << true << 12346LL;
        QTest::newRow("six decimals, negative half") << -1234550LL << -6 << true << -12346LL;
        QTest::newRow("six decimals, below half") << 1234549LL << -6 << true << 12345LL;
        // INT64_MAX at scale 0 must be multiplied by 10000, which cannot fit in int64, so no value
        // comes back.
        QTest::newRow("overflow") << qlonglong(INT64_MAX) << 0 << false << 0LL;
    }
    void rescale()
    {
        QFETCH(qlonglong, raw);
        QFETCH(int, scale);
        QFETCH(bool, ok);
        QFETCH(qlonglong, units);
        const auto value = FixedFromScaled(raw, scale);
        QCOMPARE(value.has_value(), ok);
        if (ok) {
            QCOMPARE(value->units, units);
            if (scale >= -4) // no digits were lost: the way back gives the same number
                QCOMPARE(*FixedToScaled(*value, scale), raw);
        }
    }

    void dateLiteral()
    {
        QCOMPARE(DateLiteral(QDate(2003, 1, 20)), QStringLiteral("'2003-01-20'"));
        QCOMPARE(DateLiteral(QDate(2026, 12, 5)), QStringLiteral("'2026-12-05'"));
        QCOMPARE(ParseDateLiteralText(QStringLiteral("2003-01-20")), std::optional<QDate>(QDate(2003, 1, 20)));
        QVERIFY(!ParseDateLiteralText(QStringLiteral("20/01/2003")));
    }
};

QTEST_GUILESS_MAIN(TestFixedPoint)
#include "tst_fixed_point.moc"
