/*
 * Creates company database templates by running the db/create-company script and caches one per
 * kind and character set for the life of the test program. Each fixture copies the right template
 * into its own temporary folder. Connections on a fixture use the program's own connection
 * settings, and server logins come from environment variables.
 */
#include "company_fixture.h"

#include "data_settings.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace quenlith::test {

namespace {

// One template per test program, kind and character set, built on first use.
QString TemplatePath(bool demo, const QString &charset)
{
    // A function-local static, so the cache folder is made on the first call, reused by every
    // later fixture and removed when the program exits.
    static QTemporaryDir cache;
    // Demo with charset WIN1252 gives demo-WIN1252.fdb; plain with no charset gives plain.fdb.
    const QString path = cache.filePath((demo ? QStringLiteral("demo") : QStringLiteral("plain")) +
                                        (charset.isEmpty() ? QString() : u'-' + charset) + QStringLiteral(".fdb"));
    if (!QFile::exists(path)) {
        QStringList args{path};
        if (demo)
            args << QStringLiteral("--demo");
        if (!charset.isEmpty())
            args << QStringLiteral("--charset") << charset;
        QString output;
        // qFatal aborts the whole test program and prints the script's merged output.
        if (RunCreateCompany(args, &output) != 0)
            qFatal("db/create-company failed: %s", qPrintable(output));
    }
    return path;
}

} // namespace

int RunCreateCompany(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"),
                  QStringList{QStringLiteral(QUENLITH_SOURCE_DIR "/db/create-company")} + arguments);
    // No time limit of its own: on a busy machine a creation may take long,
    // and the test's own limit guards against a hang.
    const bool finished = process.waitForFinished(-1);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()) + (finished ? QString() : process.errorString());
    // -1 covers both a script that did not finish and one that crashed, so neither is taken for an
    // exit code the script returned.
    return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

CompanyFixture::CompanyFixture(bool demo, const QString &charset)
{
    path_ = dir_.filePath(QStringLiteral("teravon.fdb"));
    if (!QFile::copy(TemplatePath(demo, charset), path_))
        qFatal("cannot copy the template company database to %s", qPrintable(path_));
    // Sets read and write for owner and group only, whatever permissions the copy got.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

void ConfigureTestConnection(TSQLConnection &c, const QString &database, const QString &user, const QString &password)
{
    ConfigureConnection(c, database, user, password);
}

std::unique_ptr<TSQLConnection> CompanyFixture::connect(QObject *owner) const
{
    auto c = std::make_unique<TSQLConnection>(owner);
    ConfigureTestConnection(*c, path_);
    return c;
}

QString ServerUser() { return qEnvironmentVariable("QUENLITH_TEST_USER"); }
QString ServerPassword() { return qEnvironmentVariable("QUENLITH_TEST_PASSWORD"); }

} // namespace quenlith::test
