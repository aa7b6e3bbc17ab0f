#pragma once
// Fresh company databases for tests: the schema is built once per test
// program and copied for each case, so every case starts from the same state.

#include "data/sql_connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace quenlith::test {

class CompanyFixture {
public:
    // A new database file with the company schema (and the demo data when asked),
    // in a folder of its own that goes away with the fixture; its default
    // character set is `charset` (UTF8 when empty).
    explicit CompanyFixture(bool demo = false, const QString &charset = QString());

    const QString &path() const { return path_; }
    QString folder() const { return dir_.path(); }

    // A connection set up as the program's window sets up its own, on this database.
    std::unique_ptr<TSQLConnection> connect(QObject *owner = nullptr) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// The program's connection settings (ConfigureConnection) on the given database
// path, as SYSDBA without a password unless told otherwise.
void ConfigureTestConnection(TSQLConnection &connection, const QString &database,
                             const QString &user = QStringLiteral("SYSDBA"), const QString &password = QString());

// Runs db/create-company; returns its exit code and puts its output in `output`.
int RunCreateCompany(const QStringList &arguments, QString *output = nullptr);

// The login of the real server on 127.0.0.1 that scripts/test made for the tests.
// Empty when the tests run without a server.
QString ServerUser();
QString ServerPassword();
// Skips the calling test (or fails it, when QUENLITH_REQUIRE_SERVER is set)
// when no server login was handed over.
#define QUENLITH_REQUIRE_SERVER() \
    do { \
        if (quenlith::test::ServerUser().isEmpty()) { \
            if (qEnvironmentVariableIsSet("QUENLITH_REQUIRE_SERVER")) \
                QFAIL("no server login in QUENLITH_TEST_USER / QUENLITH_TEST_PASSWORD"); \
            QSKIP("no Firebird server login handed over (run through scripts/test)"); \
        } \
    } while (0)

} // namespace quenlith::test
