// Paths built the Windows way, opened on this system.

#include "os/paths.h"

#include <QTest>

using namespace quenlith;

// Checks NativePath on paths joined with a backslash, as the program joins an install directory
// and a file name.
class PathsTest : public QObject {
    Q_OBJECT

private slots:
    void nativePath_data();
    void nativePath();
};

// Only backslashes change: each becomes one slash, so a doubled one gives two. Drive letters,
// blanks at either end and characters beyond ASCII are left as they are. With an empty install
// directory, the joined path starts at the top of the tree.
void PathsTest::nativePath_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("native");

    QTest::newRow("empty install directory") << QStringLiteral("\\SERVIDORES.cfg") << QStringLiteral("/SERVIDORES.cfg");
    QTest::newRow("install directory") << QStringLiteral("/opt/teravon\\SERVIDORES.cfg")
                                       << QStringLiteral("/opt/teravon/SERVIDORES.cfg");
    QTest::newRow("directory ending in a backslash") << QStringLiteral("/opt/teravon\\\\ERRORES.TXT")
                                                     << QStringLiteral("/opt/teravon//ERRORES.TXT");
    QTest::newRow("Windows-style directory") << QStringLiteral("C:\\Teravon\\SERVIDORES.cfg")
                                             << QStringLiteral("C:/Teravon/SERVIDORES.cfg");
    QTest::newRow("no backslash") << QStringLiteral("/opt/t/x.cfg") << QStringLiteral("/opt/t/x.cfg");
    QTest::newRow("blanks and other characters kept") << QStringLiteral(" /a b\\Compañía ")
                                                      << QStringLiteral(" /a b/Compañía ");
    // An empty path stays empty.
    QTest::newRow("empty") << QString() << QString();
}

void PathsTest::nativePath()
{
    QFETCH(QString, built);
    QFETCH(QString, native);
    QCOMPARE(NativePath(built), native);
}

QTEST_APPLESS_MAIN(PathsTest)
#include "tst_paths.moc"
