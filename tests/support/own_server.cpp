/*
 * Starts a private Firebird server for a test. It makes a temporary root that links every entry of
 * the installed server except its configuration and log, writes a configuration there, and makes a
 * security database through isql with a random SYSDBA password. It then starts a server process on
 * a free loopback port. The constructor runs these steps in order and stops at the first that
 * fails, leaving its reason in failure_ and started_ false; both child processes are set to die
 * with the test.
 */
#include "own_server.h"

#include "child_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quenlith::test {

namespace {

const char *const kServer = "/usr/sbin/firebird";
const char *const kIsql = "isql-fb";

// The installed server's root: its messages, character sets and plugins.
QString InstalledRoot()
{
    QStringList candidates;
    // Each directory under /usr/lib is tried as a multiarch folder, so x86_64-linux-gnu gives
    // /usr/lib/x86_64-linux-gnu/firebird/3.0; the fixed paths are tried after them.
    for (const QString &dir : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << QStringLiteral("/usr/lib/%1/firebird/3.0").arg(dir);
    candidates << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
    for (const QString &root : candidates) {
        // The first candidate holding both firebird.msg and a plugins folder wins; an empty result
        // means none did.
        if (QFile::exists(root + QStringLiteral("/firebird.msg")) && QDir(root + QStringLiteral("/plugins")).exists())
            return root;
    }
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // 0 means no port was found, which the caller treats as a failure.
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back; the socket is closed
    // before returning, so the port is free at that moment but not reserved.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool Answers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A successful TCP connect counts as the server answering; the socket is closed at once.
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

OwnServer::OwnServer()
{
    const QString installed = InstalledRoot();
    if (installed.isEmpty() || !QFile::exists(QLatin1String(kServer))) {
        failure_ = QStringLiteral("no Firebird server installed");
        return;
    }
    // Everything of the installed root but the configuration, which is this server's own.
    const QDir root(root_.path());
    for (const QString &entry : QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Skipping firebird.log keeps the server from writing into the installed server's log
        // through a link.
        if (entry != QLatin1String("firebird.conf") && entry != QLatin1String("firebird.log"))
            QFile::link(installed + u'/' + entry, root.filePath(entry));
    }
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // Rewrites the whole file on each call: first with the default port for the isql step, then
    // again with the chosen port.
    const auto configure = [&](int port) {
        QFile config(root.filePath(QStringLiteral("firebird.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                                    "UdfAccess = None\n")
                         .arg(port)
                         .arg(security)
                         .toLocal8Bit());
        return true;
    };
    if (!configure(3050)) {
        failure_ = QStringLiteral("cannot configure the server");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points both isql's embedded engine and the server at this root, so both read this
    // configuration and security database.
    env.insert(QStringLiteral("FIREBIRD"), root.path());

    // A security database of its own, made by the embedded engine under this
    // configuration, with SYSDBA's password made here.
    for (int i = 0; i < 20; ++i)
        password_ += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    EndWithTest(isql);
    isql.start(QLatin1String(kIsql), {QStringLiteral("-q"), QStringLiteral("-bail")});
    // With -bail isql stops at the first failing statement and exits non-zero, which the check
    // below catches.
    isql.write(QStringLiteral("create database '%1' user SYSDBA;\ncreate user SYSDBA password '%2';\ncommit;\n")
                   .arg(security, password_)
                   .toLocal8Bit());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(-1) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
        isql.kill();
        failure_ = QStringLiteral("cannot make the security database: ") + QString::fromLocal8Bit(isql.readAll());
        return;
    }

    // The port is taken as late as possible, so that nothing else takes it meanwhile.
    port_ = FreePort();
    if (port_ == 0 || !configure(port_)) {
        failure_ = QStringLiteral("cannot configure the server");
        return;
    }
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithTest(process_);
    // Started only after the final configuration is written, so the server reads the chosen port.
    process_.start(QLatin1String(kServer), {});
    if (!process_.waitForStarted(60000)) {
        failure_ = QStringLiteral("the server did not start: ") + process_.errorString();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms until a connect succeeds, the process stops running, or two minutes pass.
    while (!Answers(port_)) {
        // A generous limit: a server starting on a machine whose every core
        // is busy may take many seconds to answer.
        if (clock.elapsed() > 120000 || process_.state() != QProcess::Running) {
            failure_ = QStringLiteral("the server does not answer: ") + QString::fromLocal8Bit(process_.readAll());
            kill();
            return;
        }
        QThread::msleep(50);
    }
    started_ = true;
}

OwnServer::~OwnServer() { kill(); }

QString OwnServer::address() const { return QStringLiteral("127.0.0.1/%1:").arg(port_); }

void OwnServer::kill()
{
    // Returns at once when the server never started or has already ended, so the destructor can
    // call this after a failed start.
    if (process_.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    // Waits up to ten seconds for the killed process to be reaped.
    process_.waitForFinished(10000);
}

} // namespace quenlith::test
