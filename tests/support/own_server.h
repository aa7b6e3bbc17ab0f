#pragma once
// A Firebird server of a test's own: a process of the installed server on a
// free port of 127.0.0.1, with a configuration and a security database of its
// own (one login, SYSDBA, with a password made for it), that the test can kill
// by its pid at any moment.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quenlith::test {

class OwnServer {
public:
    // Starts the server and waits until it answers. Check started() before use.
    OwnServer();
    ~OwnServer();
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    bool started() const { return started_; }
    // Why the server could not be started.
    const QString &failure() const { return failure_; }
    // The start of a database path on this server: "127.0.0.1/<port>:".
    QString address() const;
    // Its one login.
    QString user() const { return QStringLiteral("SYSDBA"); }
    const QString &password() const { return password_; }
    // Kills the server process at once (SIGKILL) and waits for its end.
    void kill();

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    QString password_;
    bool started_ = false;
    QString failure_;
};

} // namespace quenlith::test
