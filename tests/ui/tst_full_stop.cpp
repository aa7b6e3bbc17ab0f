// The wording rule of the default exception box.

#include "support/ui/test_main.h"
#include "ui/full_stop.h"

#include <QTest>

using quenlith::MessageWithFullStop;

class FullStopTest : public QObject {
    Q_OBJECT

private slots:
    void appendsAfterCodesAboveFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");

        // An empty message has no last character to check and comes back empty rather than as a
        // lone full stop.
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("letter") << "Connection refused" << "Connection refused.";
        QTest::newRow("single letter") << "A" << "A.";
        QTest::newRow("digit") << "Error 335544344" << "Error 335544344.";
        QTest::newRow("accented letter") << QStringLiteral("Compañía") << QStringLiteral("Compañía.");
        // A full stop is added only when the last character's code is above the full stop's (46):
        // '?' is 63, '/' 47 and ':' 58, so "why?" becomes "why?.".
        QTest::newRow("question mark sorts after") << "why?" << "why?.";
        QTest::newRow("slash sorts after") << "path /" << "path /.";
        QTest::newRow("colon sorts after") << "reason:" << "reason:.";
        // A full stop itself is not above 46, so "Done." and a lone "." stay as they are.
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("ellipsis") << "espere un momento..." << "espere un momento...";
        // ')' 41, blank 32, '-' 45, ',' 44, '!' 33 and '\n' 10 all sit below the full stop, so
        // these messages are shown unchanged.
        QTest::newRow("closing parenthesis") << "failed (code 5)" << "failed (code 5)";
        QTest::newRow("blank") << "trailing " << "trailing ";
        QTest::newRow("hyphen") << "dash-" << "dash-";
        QTest::newRow("comma") << "list," << "list,";
        QTest::newRow("exclamation") << "Stop!" << "Stop!";
        QTest::newRow("line break") << "two lines\r\n" << "two lines\r\n";
        QTest::newRow("only a full stop") << "." << ".";
    }

    // Runs once per row; QFETCH reads each column by the name and type declared in the _data
    // function.
    void appendsAfterCodesAboveFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(MessageWithFullStop(message), shown);
    }
};

QUENLITH_TEST_MAIN(FullStopTest)
#include "tst_full_stop.moc"
