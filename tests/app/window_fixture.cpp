/*
 * Builds a throwaway installation for window tests. The constructor writes a registry export
 * naming the install directory and a two-entry server list (the server folder, then the same
 * folder prefixed with `localhost:`), and points `QUENLITH_REGISTRY` at that export. `addCompany`
 * copies a company database to `serverEntry()/datos/<code>/teravon.fdb`. The other helpers open
 * the window and drive it with real key events.
 */
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace quenlith::test {

namespace {
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure just as a failed open does, and either one stops the run.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

InstallFixture::InstallFixture()
{
    QDir().mkpath(installDir());
    QDir().mkpath(serverEntry());
    QByteArray reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=\"";
    // Backslashes are doubled because the export escapes them inside quoted strings, so `a\b` is
    // written as `a\\b`.
    reg += installDir().toUtf8().replace("\\", "\\\\") + "\"\r\n";
    writeRegistry(reg);
    writeServerList(serverEntry().toLocal8Bit() + "\r\nlocalhost:" + serverEntry().toLocal8Bit() + "\r\n");
    // This sets only this process's environment, so it has to happen before a window is made.
    qputenv("QUENLITH_REGISTRY", registryPath().toLocal8Bit());
}

QString InstallFixture::addCompany(const QString &code, bool demo, const QString &charset)
{
    const QString folder = serverEntry() + QStringLiteral("/datos/") + code;
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/teravon.fdb");
    const CompanyFixture company(demo, charset);
    // The copy is taken while `company` is still in scope.
    if (!QFile::copy(company.path(), path))
        qFatal("cannot copy a company database to %s", qPrintable(path));
    return path;
}

void InstallFixture::writeRegistry(const QByteArray &bytes) { WriteFile(registryPath(), bytes); }

void InstallFixture::writeServerList(const QByteArray &bytes)
{
    WriteFile(installDir() + QStringLiteral("/SERVIDORES.cfg"), bytes);
}

std::unique_ptr<Tfquenlith> OpenWindow()
{
    auto window = std::make_unique<Tfquenlith>();
    window->show();
    // Failing to become active only warns, so the test goes on and fails on its own checks.
    if (!QTest::qWaitForWindowActive(window.get(), 30000))
        qWarning("the window did not become active");
    return window;
}

void TypeInto(QWidget *control, const QString &text)
{
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(control, text);
}

void ConnectWindow(Tfquenlith &window, const QString &company)
{
    TypeInto(window.Tusua, QStringLiteral("SYSDBA"));
    TypeInto(window.TClave, QStringLiteral("clave"));
    TypeInto(window.Cia, company);
    // Tab leaves the company field, and leaving it is what starts the connection.
    QTest::keyClick(window.Cia, Qt::Key_Tab);
}

std::unique_ptr<TSQLConnection> OpenCompany(const QString &path)
{
    auto c = std::make_unique<TSQLConnection>();
    ConfigureTestConnection(*c, path);
    return c;
}

} // namespace quenlith::test
