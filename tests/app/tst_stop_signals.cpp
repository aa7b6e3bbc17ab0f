// The program told to stop: SIGTERM, SIGINT and SIGHUP end the real program
// promptly in every state, with 128 + the signal's number as its exit status,
// and leave the company database as its transaction rules leave it.

#include "window_fixture.h"

#include "child_process.h"
#include "sql_helpers.h"
#include "support/ui/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>

using namespace quenlith;
using namespace quenlith::test;

namespace {

// Waits, handling events, until `ready` holds; false after `ms`.
bool WaitUntil(const std::function<bool()> &ready, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

QByteArray ProcFile(qint64 pid, const char *name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process has its window system up: the application object exists.
bool ApplicationUp(qint64 pid) { return ProcFile(pid, "maps").contains("libqoffscreen"); }

// The process has loaded the Firebird client library.
bool ClientLoaded(qint64 pid) { return ProcFile(pid, "maps").contains("libfbclient"); }

// The process holds the database file open: it is connected.
bool HoldsOpen(qint64 pid, const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target)
            return true;
    return false;
}

// A posting procedure that posts and then works on for minutes before it
// returns its first row; it counts its starts where no rollback undoes them.
void MakePostingSlow(const QString &path)
{
    ExecSql(*OpenCompany(path),
            {"create sequence POSTING_STARTED",
             "alter procedure contado_rosquel (FECINI date, FECFIN date) returns (PREFIJO varchar(4), "
             "NUMERO integer, FECHA date, TOTAL numeric(15,4), FACTOR numeric(15,4)) as "
             "declare i bigint = 0; begin "
             "i = gen_id(POSTING_STARTED, 1); "
             "for select PREFIJO, NUMERO, FECHA, TOTAL, FACTOR from CONTABILIZAR_CONTADO(:FECINI, :FECFIN, 0) "
             "into :PREFIJO, :NUMERO, :FECHA, :TOTAL, :FACTOR do begin "
             "i = 0; while (i < 2000000000) do i = i + 1; suspend; end end"});
}

} // namespace

class TestStopSignals : public QObject {
    Q_OBJECT
private slots:
    void endsOnSignal_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("signal");
        const QList<QPair<const char *, int>> signals_{{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
        for (const char *state : {"before connecting", "connect refused", "connected, box waits",
                                  "posting procedure runs", "connected to the server, box waits"}) {
            for (const auto &[name, number] : signals_)
                QTest::addRow("%s, %s", state, name) << QString::fromLatin1(state) << number;
        }
    }
    void endsOnSignal()
    {
        QFETCH(QString, state);
        QFETCH(int, signal);
        InstallFixture install;
        QString path;
        QStringList parameters{install.serverEntry(), "SYSDBA", "clave", "0001"};
        if (state == "before connecting") {
            parameters.clear(); // the window waits for the user
        } else if (state == "connect refused") {
            parameters[3] = "0404"; // no such company: the attempt fails, or waits for a server that is slow to refuse
        } else if (state.startsWith("connected")) {
            // No sales: the run saves the day's adjustment rows, then waits at
            // "No se pudo contabilizar las facturas."
            path = install.addCompany("0001", false);
            ExecSql(*OpenCompany(path),
                    {"insert into AJUSTE_CIERRE values (0, current_date, current_date, 19, 0.1, 'OLD')"});
            if (state == "connected to the server, box waits") {
                QUENLITH_REQUIRE_SERVER();
                parameters = QStringList{"localhost:" + install.serverEntry(), ServerUser(), ServerPassword(), "0001"};
            }
        } else {
            path = install.addCompany("0001", true);
            MakePostingSlow(path);
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUENLITH_REGISTRY", install.registryPath());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        EndWithTest(program);
        program.start(QStringLiteral(QUENLITH_BINARY), parameters);
        QVERIFY(program.waitForStarted(10000));
        const qint64 pid = program.processId();
        const auto kill = [&program] {
            program.kill();
            program.waitForFinished(10000);
        };

        int settleMs = 0;
        std::function<bool()> ready = [pid] { return ApplicationUp(pid); };
        if (state == "connect refused" || state == "connected to the server, box waits") {
            ready = [pid] { return ClientLoaded(pid); };
            settleMs = 1500;
        } else if (!path.isEmpty()) {
            ready = [pid, path] { return HoldsOpen(pid, path); };
            settleMs = state == "connected, box waits" ? 1000 : 2000;
        }
        if (!WaitUntil(ready, 30000)) {
            kill();
            QFAIL("the program did not reach the state");
        }
        QTest::qWait(settleMs);
        if (program.state() != QProcess::Running)
            QFAIL("the program ended before the signal");

        ::kill(static_cast<pid_t>(pid), signal);
        QElapsedTimer clock;
        clock.start();
        if (!program.waitForFinished(10000)) {
            kill();
            QFAIL("the program did not end on the signal");
        }
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed()) + " ms"));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 128 + signal);

        if (state == "posting procedure runs") {
            auto db = OpenCompany(path);
            QCOMPARE(QueryValue(*db, "select gen_id(POSTING_STARTED, 0) from rdb$database"), QStringLiteral("1"));
            // Interrupted, the posting leaves nothing behind.
            QCOMPARE(QueryValue(*db, "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"), QStringLiteral("0"));
            QCOMPARE(QueryValue(*db, "select count(*) from MOVIMIENTO_CONTABLE"), QStringLiteral("0"));
        } else if (!path.isEmpty()) {
            // What was saved before the signal stays saved. A database that the
            // server had open is read through the server.
            auto db = std::make_unique<TSQLConnection>();
            if (state == "connected to the server, box waits")
                ConfigureTestConnection(*db, "localhost:" + path, ServerUser(), ServerPassword());
            else
                db = OpenCompany(path);
            QCOMPARE(QueryValue(*db, "select count(*) from AJUSTE_CIERRE where AJCI_PREFNO = 'OLD'"),
                     QStringLiteral("0"));
        }
    }
};

QUENLITH_TEST_MAIN(TestStopSignals)
#include "tst_stop_signals.moc"
