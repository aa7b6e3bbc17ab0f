// Database error reporting: the hooks on every data component of the window,
// the message translation, the error log and the error box, with real
// refusals from a real company database.

#include "window_fixture.h"

#include "errors/error_log.h"
#include "errors/message_translation.h"
#include "os/registry.h"
#include "sql_helpers.h"
#include "support/ui/test_main.h"
#include "ui/adv_panel.h"
#include "ui/application.h"
#include "ui/panel.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace quenlith;
using namespace quenlith::test;

namespace {
const QString kPrimary = QStringLiteral("SQL Server Error: violation of PRIMARY or UNIQUE KEY constraint \"PK\" on table \"T\"");

// The log's text, cut at each CR LF; nothing when there is no log.
QStringList LogLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split("\r\n");
}

QStringList LogLines(const InstallFixture &install) { return LogLines(install.installDir() + "/ERRORES.TXT"); }

// While it lives, no file of the process may grow beyond `bytes`: a write
// that would stops short, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit saved_ {};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Connects to the company through the embedded server entry (offered in the
// server box when the window has no server list) and starts a row of the
// adjustment table without its identifier.
void StartRowWithoutId(Tfquenlith &w, const InstallFixture &install)
{
    if (w.Servidor->count() == 0) {
        w.Servidor->addItem(install.serverEntry());
        w.Servidor->setCurrentIndex(0);
    }
    ConnectWindow(w);
    w.CAjuste->Open();
    w.CAjuste->Insert();
    w.CAjusteAJCI_ID->Clear();
}
} // namespace

class TestErrorReporting : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TApplication::Instance()->ClearShownBoxes();
        TApplication::Instance()->ClearBeepCount();
    }

    void translation_data()
    {
        QTest::addColumn<bool>("provider");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::newRow("primary key") << true << kPrimary << "Ya existe el registro en la tabla Ajuste";
        QTest::newRow("foreign key") << true << "SQL Server Error: violation of FOREIGN KEY constraint \"FK\""
                                     << "Está borrando o insertando un registro en la tabla Ajuste que tiene una relación con otra tabla.";
        QTest::newRow("behind a prefix line") << true << "Driver says\r\n" + kPrimary << "Driver says\r\n" + kPrimary;
        QTest::newRow("other case") << true << "SQL Server Error: Violation of PRIMARY key" << "SQL Server Error: Violation of PRIMARY key";
        QTest::newRow("shorter than 19") << true << "SQL Server Error: " << "SQL Server Error: ";
        QTest::newRow("provider, empty") << true << "" << "";
        QTest::newRow("master record") << false << "Cannot delete master record with details"
                                       << "Error. Borre antes los detalles dependientes del registro.";
        QTest::newRow("required field") << false << "Field 'AJCI_ID' must have a value" << "Los campos AJCI_ID,  son obligatorios.";
        QTest::newRow("duplicate key") << false << "key violation." << "Ya existe un registro con el mismo ";
        QTest::newRow("Key with a capital") << false << "Key violation." << "Key violation.";
        QTest::newRow("shorter than 3") << false << "Fi" << "Fi";
        QTest::newRow("client, empty") << false << "" << "";
        QTest::newRow("client, key words on the provider path") << true << "Field 'X' must have a value" << "Field 'X' must have a value";
    }
    void translation()
    {
        QFETCH(bool, provider);
        QFETCH(QString, message);
        QFETCH(QString, box);
        const QString translated = provider ? TranslateProviderMessage(message, [] { return QStringLiteral("Ajuste"); })
                                            : TranslateClientMessage(message, QStringLiteral("AJCI_ID, "), QString());
        QCOMPARE(translated, box);
    }

    void logRecord()
    {
        const QDateTime when(QDate(2026, 12, 14), QTime(9, 5, 7));
        const QString record = ErrorRecord(when, QString(), QStringLiteral("uno\r\ndos"));
        QVERIFY2(record.endsWith(",,uno\r\ndos\r\n"), qPrintable(record)); // empty user: two commas in a row
        QCOMPARE(record.count(u','), 3);

        QTemporaryDir dir;
        const QString path = dir.filePath("ERRORES.TXT");
        AppendErrorRecord(path, "ana", "primero");
        AppendErrorRecord(path, "ana", "segundo");
        const QStringList lines = LogLines(path);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(",ana,primero"));
        QVERIFY(lines[1].endsWith(",ana,segundo"));
        AppendErrorRecord(dir.filePath("no/such/folder/ERRORES.TXT"), "ana", "perdido"); // lost, silently
    }

    // A record that does not fit on the disk is lost whole: no part of it stays
    // behind, and the next record starts on a line of its own.
    void logRecordWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ERRORES.TXT");
        AppendErrorRecord(path, "ana", "primero");
        const qint64 before = QFileInfo(path).size();
        {
            const FileSizeLimit full(static_cast<rlim_t>(before + 10)); // room for a part of a record only
            AppendErrorRecord(path, "ana", "segundo, que no cabe entero");
        }
        QCOMPARE(QFileInfo(path).size(), before);
        AppendErrorRecord(path, "ana", "tercero");
        const QStringList lines = LogLines(path);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(",ana,primero"));
        QVERIFY2(lines[1].endsWith(",ana,tercero") && lines[1].count(u',') == 3, qPrintable(lines[1]));
    }

    // After creation every provider and client dataset carries its hooks and
    // client datasets read 1000 rows at a time; nothing else was touched.
    void hooksAfterCreation()
    {
        InstallFixture install;
        auto w = OpenWindow();
        for (TDataSetProvider *p : {w->PRepArticulos, w->PBorrar, w->PAjuste, w->Ptarifiva, w->PAjusteAu})
            QVERIFY2(p->OnUpdateError, qPrintable(p->objectName()));
        for (TClientDataSet *d : {w->CRepArticulos, w->Cborrar, w->CAjuste, w->CTarifas, w->CAjusteAu}) {
            QVERIFY2(d->OnPostError && d->OnEditError && d->OnDeleteError, qPrintable(d->objectName()));
            QCOMPARE(d->PacketRecords, 1000);
            QVERIFY(d->FetchOnDemand);
        }
        QVERIFY(!w->CAjuste->Active() && !w->CAjusteAu->Active());
        QVERIFY(w->CAjusteAu->AfterInsert);
    }

    // A primary-key violation while the adjustment table is saved: the box in
    // Spanish, the log untranslated, one beep, nothing of the batch stored.
    void primaryKeyViolation()
    {
        InstallFixture install;
        const QString path = install.addCompany();
        OpenCompany(path)->ExecuteDirect(
            "insert into AJUSTE_CIERRE values (7, '2026-01-01', '2026-01-31', 19, 1, null)");
        auto w = OpenWindow();
        ConnectWindow(*w);
        w->Tusua->setText("ana"); // the user written to the log
        w->CAjuste->Open();
        w->CAjuste->Append();
        w->CAjusteAJCI_ID->setAsInteger(7);
        w->CAjuste->Post();
        ModalBoxAnswerer answerer;
        QCOMPARE(w->CAjuste->ApplyUpdates(0), 1);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes()[0].caption, QStringLiteral("Error"));
        QCOMPARE(answerer.Boxes()[0].text, QStringLiteral("Ya existe el registro en la tabla Ajuste"));
        QCOMPARE(answerer.Boxes()[0].icon, QMessageBox::Critical);
        QCOMPARE(TApplication::Instance()->BeepCount(), 1);
        const QStringList log = LogLines(install);
        QCOMPARE(log.size(), 3); // one record over two lines: the server's text has a line break
        QVERIFY2(log[0].contains(",ana,SQL Server Error: violation of PRIMARY or UNIQUE KEY constraint"), qPrintable(log[0]));
    }

    // A delete that a foreign key refuses, through the adjustment rules' provider.
    void foreignKeyViolation()
    {
        InstallFixture install;
        const QString path = install.addCompany();
        auto db = OpenCompany(path);
        ExecSql(*db, {"insert into AJUSTE_CIERRE_AUTO values (5, '2026-01-01', '2026-12-31', 19, 0.9, null)",
                      "create table USO_REGLA (REGLA integer references AJUSTE_CIERRE_AUTO (AJCI_ID))",
                      "insert into USO_REGLA values (5)"});
        db->Close();
        auto w = OpenWindow();
        ConnectWindow(*w);
        w->CAjusteAu->Open();
        w->CAjusteAu->Delete();
        ModalBoxAnswerer answerer;
        w->CAjusteAu->ApplyUpdates(0);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes()[0].text, QStringLiteral("Está borrando o insertando un registro en la tabla AjusteAu "
                                                          "que tiene una relación con otra tabla."));
    }

    // A row of the adjustment table posted without its identifier: the status
    // panel's warning, two beeps, the box, and the row still being inserted.
    void requiredFieldOnPost()
    {
        InstallFixture install;
        install.addCompany();
        auto w = OpenWindow();
        StartRowWithoutId(*w, install);
        w->CAjusteAJCI_PORC->setAsFixed(Fixed4::fromWhole(19));
        ModalBoxAnswerer answerer;
        QVERIFY_THROWS_EXCEPTION(EAbort, w->CAjuste->Post());
        QCOMPARE(w->Panel5->Caption(), QStringLiteral("CAjuste: Field 'AJCI_ID' must have a value"));
        QCOMPARE(TApplication::Instance()->BeepCount(), 2);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes()[0].text, QStringLiteral("Los campos AJCI_ID,  son obligatorios."));
        QCOMPARE(w->CAjuste->State(), TDataSetState::dsInsert);
        QVERIFY(LogLines(install).first().endsWith(",SYSDBA,Field 'AJCI_ID' must have a value"));
    }

    // The third of five changes refused, through the real hooks: one box; with
    // 0 nothing is stored, with -1 the first two are.
    void thirdOfFive_data()
    {
        QTest::addColumn<int>("maxErrors");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0") << 0 << "7";
        QTest::newRow("-1") << -1 << "1,2,7";
    }
    void thirdOfFive()
    {
        QFETCH(int, maxErrors);
        QFETCH(QString, stored);
        InstallFixture install;
        const QString path = install.addCompany();
        OpenCompany(path)->ExecuteDirect(
            "insert into AJUSTE_CIERRE values (7, '2026-01-01', '2026-01-31', 19, 1, null)");
        auto w = OpenWindow();
        ConnectWindow(*w);
        w->CAjuste->Open();
        for (int id : {1, 2, 7, 4, 5}) {
            w->CAjuste->Append();
            w->CAjusteAJCI_ID->setAsInteger(id);
            w->CAjuste->Post();
        }
        ModalBoxAnswerer answerer;
        w->CAjuste->ApplyUpdates(maxErrors);
        QCOMPARE(answerer.Boxes().size(), 1);
        auto db = OpenCompany(path);
        QCOMPARE(QueryRows(*db, "select AJCI_ID from AJUSTE_CIERRE order by 1").join(u','), stored);
    }

    // An install directory stored as a number: the registry's error leaves the
    // reporting at once, with no record, no warning and no box, and reaches
    // whoever asked for the failed operation.
    void registryErrorLeavesAtOnce()
    {
        InstallFixture install;
        install.addCompany();
        install.writeRegistry("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"
                              "\"Directorio\"=dword:00000007\r\n");
        ModalBoxAnswerer answerer;
        auto w = OpenWindow();
        QVERIFY(answerer.WaitForBoxes(1)); // the start-up's exception box
        answerer.Clear();
        StartRowWithoutId(*w, install);
        const QString caption = w->Panel5->Caption();
        TApplication::Instance()->ClearBeepCount();
        try {
            w->CAjuste->Post();
            QFAIL("the post went through");
        } catch (const ERegistryException &e) {
            QCOMPARE(e.Message(), QStringLiteral("Invalid data type for 'Directorio'"));
        }
        QVERIFY(answerer.Boxes().isEmpty());
        QCOMPARE(TApplication::Instance()->BeepCount(), 0);
        QCOMPARE(w->Panel5->Caption(), caption);
        QCOMPARE(w->CAjuste->State(), TDataSetState::dsInsert);
    }

    // A log that cannot be written loses its record; the box still follows.
    void unwritableLogStillShowsTheBox()
    {
        InstallFixture install;
        install.addCompany();
        install.writeRegistry("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"
                              "\"Directorio\"=\"/nonexistent/quenlith\"\r\n");
        auto w = OpenWindow();
        StartRowWithoutId(*w, install);
        ModalBoxAnswerer answerer;
        QVERIFY_THROWS_EXCEPTION(EAbort, w->CAjuste->Post());
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes()[0].text, QStringLiteral("Los campos AJCI_ID,  son obligatorios."));
    }
};

QUENLITH_TEST_MAIN(TestErrorReporting)
#include "tst_error_reporting.moc"
