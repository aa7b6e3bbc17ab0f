// The unattended run: started with server, user, password and company, the
// program connects, replaces today's adjustment rows by copies of the covering
// rules, saves them, posts today and closes.

#include "window_fixture.h"

#include "child_process.h"
#include "sql_helpers.h"
#include "support/ui/test_main.h"
#include "support/ui/x_screen.h"
#include "ui/application.h"
#include "ui/panel.h"

#include <QProcess>
#include <QTest>

#include <optional>

using namespace quenlith;
using namespace quenlith::test;

namespace {
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

std::unique_ptr<Tfquenlith> StartWith(const QStringList &parameters)
{
    auto w = std::make_unique<Tfquenlith>();
    w->arguments = QStringList{QStringLiteral("quenlith")} + parameters;
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the window did not become active");
    return w;
}

QStringList TodaysRows(const QString &path)
{
    return QueryRows(*OpenCompany(path), "select AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE "
                                         "where AJCI_FECINI = '" +
                                             kToday + "' order by AJCI_PORC");
}
} // namespace

class TestUnattended : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TApplication::Instance()->ClearShownBoxes();
        TApplication::Instance()->ClearBeepCount();
    }

    // The later covering rule wins; a rate without a covering rule gets no row;
    // a rule without a factor gives 0; the day's old rows are replaced.
    void wholeRun()
    {
        InstallFixture install;
        const QString path = install.addCompany("0001", true);
        ExecSql(*OpenCompany(path),
                {"insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('08', 8)",
                 "insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('NU', null)",
                 "insert into AJUSTE_CIERRE_AUTO values (0, current_date - 1, current_date + 1, 8, null, null)",
                 "insert into AJUSTE_CIERRE values (0, current_date, current_date, 19, 0.1, 'OLD')",
                 "insert into AJUSTE_CIERRE values (0, current_date - 1, current_date, 19, 0.1, 'KEEP')"});
        ModalBoxAnswerer answerer;
        auto w = StartWith({install.serverEntry(), "SYSDBA", "clave", "0001"});
        QVERIFY(answerer.Boxes().isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(TodaysRows(path), QStringList({kToday + "|8.0000|0.0000|", kToday + "|16.5000|0.7500|NA16",
                                                kToday + "|19.0000|0.8500|NÑ19"}));
        auto db = OpenCompany(path);
        QCOMPARE(QueryValue(*db, "select count(*) from AJUSTE_CIERRE where AJCI_PREFNO = 'KEEP'"), QStringLiteral("1"));
        QCOMPARE(QueryValue(*db, "select count(*) from VENTA_CONTADO where VECO_CONTAB = 0"), QStringLiteral("0"));
        QCOMPARE(QueryValue(*db, "select count(*) from MOVIMIENTO_CONTABLE_NIIF"), QStringLiteral("0"));
    }

    // On a company of a single-byte character set, a covering rule's prefix
    // with "Ñ" is copied as that character, and the day's row that another
    // program stored with one is replaced like any other.
    void singleByteCompany()
    {
        InstallFixture install;
        const QString path = install.addCompany("0001", true, "WIN1252");
        ExecSql(*OpenCompany(path),
                {"insert into AJUSTE_CIERRE_AUTO values (0, current_date - 1, current_date + 1, 19, 0.7, 'NÑ')",
                 "insert into AJUSTE_CIERRE values (0, current_date, current_date, 16.5, 0.1, 'AÑO1')"});
        ModalBoxAnswerer answerer;
        auto w = StartWith({install.serverEntry(), "SYSDBA", "clave", "0001"});
        QVERIFY(answerer.Boxes().isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(TodaysRows(path), QStringList({kToday + "|16.5000|0.7500|NA16", kToday + "|19.0000|0.7000|NÑ"}));
        QCOMPARE(QueryBytesHex(*OpenCompany(path), "select cast(AJCI_PREFNO as varchar(4) character set octets) "
                                                   "from AJUSTE_CIERRE where AJCI_PORC = 19"),
                 QByteArray("4ED1"));
    }

    // Rules whose prefixes hold characters beyond the Basic Multilingual Plane,
    // as many as the column takes, are copied whole: the day's save stores
    // them and the posting runs, with no box.
    void prefixBeyondTheBasicPlane()
    {
        InstallFixture install;
        const QString path = install.addCompany("0001", true);
        const QString face = QString::fromUcs4(U"\U0001F600");
        const QString rule = "insert into AJUSTE_CIERRE_AUTO values (0, current_date, current_date + 1, %1, %2, '%3')";
        ExecSql(*OpenCompany(path), {rule.arg("19", "0.7", face.repeated(4)), rule.arg("16.5", "0.6", "abc" + face)});
        ModalBoxAnswerer answerer;
        auto w = StartWith({install.serverEntry(), "SYSDBA", "clave", "0001"});
        QVERIFY(answerer.Boxes().isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(TodaysRows(path),
                 QStringList({kToday + "|16.5000|0.6000|abc" + face, kToday + "|19.0000|0.7000|" + face.repeated(4)}));
        QCOMPARE(QueryValue(*OpenCompany(path), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"),
                 QStringLiteral("5"));
    }

    // Fewer than four parameters, or an empty one that moves the rest up: the
    // window waits for the user, and no later activation starts the run.
    void noRun_data()
    {
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("none") << QStringList();
        QTest::newRow("three") << QStringList{"srv", "SYSDBA", "clave"};
        QTest::newRow("an empty one") << QStringList{"srv", "", "SYSDBA", "clave"};
    }
    void noRun()
    {
        QFETCH(QStringList, parameters);
        InstallFixture install;
        install.addCompany("0001", true);
        auto w = StartWith(parameters);
        QVERIFY(w->isVisible());
        QVERIFY(!w->firstActivationPending());
        QVERIFY(w->Cia->text().isEmpty());
        QVERIFY(!w->Teravon->Connected());
        w->FormActivate(); // a later activation
        QVERIFY(!w->Teravon->Connected());
    }

    // A connection refused: the default exception box, the window open, the
    // latch already off.
    void refusedConnect()
    {
        InstallFixture install; // no company
        ModalBoxAnswerer answerer;
        auto w = StartWith({install.serverEntry(), "SYSDBA", "clave", "0404"});
        QVERIFY(answerer.WaitForBoxes(1));
        QVERIFY(answerer.Boxes()[0].text.startsWith("dbExpress Error: [0x0015]: Connection failed"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->firstActivationPending());
        QVERIFY(w->Panel5->isVisible());
    }

    // A save that the database refuses stores nothing of the day's rows, and
    // the posting still runs.
    void refusedSaveStillPosts()
    {
        InstallFixture install;
        const QString path = install.addCompany("0001", true);
        ExecSql(*OpenCompany(path), {"insert into AJUSTE_CIERRE values (0, current_date, current_date, 19, 0.1, 'OLD')",
                                     "alter table AJUSTE_CIERRE add constraint NO_16 check (AJCI_PORC <> 16.5)"});
        ModalBoxAnswerer answerer;
        auto w = StartWith({install.serverEntry(), "SYSDBA", "clave", "0001"});
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes()[0].caption, QStringLiteral("Error"));
        QVERIFY(!w->isVisible());
        QCOMPARE(TodaysRows(path), QStringList{kToday + "|19.0000|0.1000|OLD"});
        QCOMPARE(QueryValue(*OpenCompany(path), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"),
                 QStringLiteral("5"));
    }

    // The program itself, started as a process with four parameters on an
    // embedded company: it posts, closes and exits with 0. Offscreen, and on
    // an X server without a window manager, where nothing activates the
    // window unless the program asks for it. The parameters are the
    // program's whatever they look like: a password that the window system
    // would read as an option of its own arrives as it was given.
    void programEndToEnd_data()
    {
        QTest::addColumn<bool>("bareX");
        QTest::addColumn<QString>("password");
        QTest::newRow("offscreen") << false << "clave";
        QTest::newRow("X server without a window manager") << true << "clave";
        for (const char *option : {"-platform", "-reverse", "-style", "-session"})
            QTest::addRow("password %s", option) << false << QString::fromLatin1(option);
    }
    void programEndToEnd()
    {
        QFETCH(bool, bareX);
        QFETCH(QString, password);
        std::optional<BareXServer> x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", bareX ? "xcb" : "offscreen");
        if (bareX) {
            x.emplace();
            if (x->Display().isEmpty()) {
                if (qEnvironmentVariableIsSet("QUENLITH_REQUIRE_DISPLAY"))
                    QFAIL(qPrintable(x->Error()));
                QSKIP(qPrintable("no X server of the test's own: " + x->Error()));
            }
            env.insert("DISPLAY", x->Display());
        }
        InstallFixture install;
        const QString path = install.addCompany("0001", true);
        QProcess program;
        env.insert("QUENLITH_REGISTRY", install.registryPath());
        program.setProcessEnvironment(env);
        EndWithTest(program);
        program.start(QStringLiteral(QUENLITH_BINARY), {install.serverEntry(), "SYSDBA", password, "0001"});
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        QVERIFY2(ended, "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(TodaysRows(path).size(), 2);
        QCOMPARE(QueryValue(*OpenCompany(path), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"),
                 QStringLiteral("5"));
    }
};

QUENLITH_TEST_MAIN(TestUnattended)
#include "tst_unattended.moc"
