// The program's parameters from its argument list.

#include "os/command_line.h"

#include <QTest>

using namespace quenlith;

// Checks CommandLine over argument lists given to it directly, so the test needs no application
// object and never touches the real process arguments.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parameters_data();
    void parameters();
    void positionsOutsideTheList();
};

// Each row pairs an argument list, program first, with the parameters expected from it. An empty
// argument is dropped wherever it stands and those after it move up one place, while a non-empty
// argument is kept whole, blanks and all, even when it is a single blank.
void CommandLineTest::parameters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("parameters");

    const QString program = QStringLiteral("/usr/bin/quenlith");
    QTest::newRow("no parameters") << QStringList{program} << QStringList{};
    QTest::newRow("four parameters") << QStringList{program, "srv1:", "SYSDBA", "clave", "01"}
                                     << QStringList{"srv1:", "SYSDBA", "clave", "01"};
    QTest::newRow("empty quoted first parameter moves the rest up")
        << QStringList{program, "", "srv1:", "SYSDBA", "clave", "01"}
        << QStringList{"srv1:", "SYSDBA", "clave", "01"};
    QTest::newRow("empty parameter in the middle")
        << QStringList{program, "srv1:", "SYSDBA", "", "clave", "01"}
        << QStringList{"srv1:", "SYSDBA", "clave", "01"};
    QTest::newRow("several empty parameters")
        << QStringList{program, "", "", "srv1:", "", "SYSDBA"} << QStringList{"srv1:", "SYSDBA"};
    QTest::newRow("fifth parameter still there")
        << QStringList{program, "srv1:", "SYSDBA", "clave", "01", "extra"}
        << QStringList{"srv1:", "SYSDBA", "clave", "01", "extra"};
    QTest::newRow("blanks inside a parameter kept")
        << QStringList{program, "C:\\Program Files\\x", " ", "a b"}
        << QStringList{"C:\\Program Files\\x", " ", "a b"};
}

void CommandLineTest::parameters()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, parameters);

    // Position 0 gives the program itself, and parameters are numbered from 1 in the order they
    // remain after empty ones are dropped.
    const CommandLine line(arguments);
    QCOMPARE(line.ParamCount(), parameters.size());
    QCOMPARE(line.ParamStr(0), arguments.front());
    for (int n = 1; n <= parameters.size(); ++n)
        QCOMPARE(line.ParamStr(n), parameters[n - 1]);
    // The position just past the last parameter gives an empty string, not an error.
    QCOMPARE(line.ParamStr(static_cast<int>(parameters.size()) + 1), QString());
}

// Positions beyond the list and negative positions give an empty string rather than failing.
void CommandLineTest::positionsOutsideTheList()
{
    const CommandLine line(QStringList{QStringLiteral("quenlith"), QStringLiteral("srv1:")});
    QCOMPARE(line.ParamStr(4), QString());
    QCOMPARE(line.ParamStr(5), QString());
    QCOMPARE(line.ParamStr(-1), QString());

    // With no arguments at all there are no parameters, and even position 0, the program, is
    // empty.
    const CommandLine none{QStringList{}};
    QCOMPARE(none.ParamCount(), 0);
    QCOMPARE(none.ParamStr(0), QString());
    QCOMPARE(none.ParamStr(1), QString());
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
