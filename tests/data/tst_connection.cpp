// The connection: its parameter list, the settings checked before it attaches,
// the errors of a refused attach, and the transactions it starts.

#include "company_fixture.h"
#include "own_server.h"
#include "sql_helpers.h"

#include "data/db_errors.h"

#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

// Each private slot is run by QtTest as one test, and a slot ending in _data supplies the rows of
// the slot with the same name without that suffix.
class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void paramsWrittenByName()
    {
        // The empty Password entry is still a key, so setting it later edits this line rather than
        // adding another one.
        TStrings params(QStringList{"DriverName=Interbase", "Database=old", "Password=", "User_Name=sysdba"});
        params.SetValues("Database", "srv/datos/01/teravon.fdb");
        params.SetValues("password", "secret"); // replaces Password in place, under the new name
        // A key that is not present is appended after the existing lines, which keep their order.
        params.SetValues("Extra", "1");
        QCOMPARE(params.lines(), QStringList({"DriverName=Interbase", "Database=srv/datos/01/teravon.fdb",
                                              "password=secret", "User_Name=sysdba", "Extra=1"}));
        // The lookup ignores case, so the line renamed to "password" is still found.
        QCOMPARE(params.Values("PASSWORD"), QStringLiteral("secret"));
        // A missing key gives a null QString rather than throwing.
        QCOMPARE(params.Values("missing"), QString());
        // Surrounding spaces are ignored, but only the word true counts: "yes" is false, the same
        // rule the WaitOnLocks rows below depend on.
        QVERIFY(ParamIsTrue(" true "));
        QVERIFY(!ParamIsTrue("yes"));
    }

    // Each row blanks or sets a single setting on an otherwise complete configuration and gives
    // the exact message Open must throw.
    void openErrors_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no driver") << "DriverName" << "" << "Missing DriverName property";
        QTest::newRow("no driver library") << "LibraryName" << "" << "DLL/Shared Library Name not Set";
        QTest::newRow("no client library") << "VendorLib" << "" << "DLL/Shared Library Name not Set";
        QTest::newRow("no database") << "Database" << "" << "Missing Database property";
        // A database path that is only whitespace is treated the same as an empty one.
        QTest::newRow("blank database") << "Database" << " \t " << "Missing Database property";
        QTest::newRow("login dialog asked for") << "LoginPrompt"
                                                << "True"
                                                << "LoginPrompt is not supported: no login dialog can be shown; "
                                                   "the user name and password in Params are the credentials";
        // A client library that cannot be loaded is named in the message.
        QTest::newRow("client library missing") << "VendorLib" << "libnotthere.so.9" << "Unable to Load libnotthere.so.9";
        // This row needs libz.so.1 to load on the test machine, so that the failure comes from the
        // missing entry point and not from loading.
        QTest::newRow("library without entry") << "VendorLib" << "libz.so.1"
                                               << "Unable to Find Procedure fb_get_master_interface";
    }
    void openErrors()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TSQLConnection c;
        // The database file does not exist, so every expected message must come from the checks
        // that run before the server is asked to attach.
        ConfigureTestConnection(c, "/nonexistent/teravon.fdb");
        // DriverName, LibraryName, VendorLib and LoginPrompt are properties of the connection, not
        // Params entries, so they are set directly; any other setting goes into Params.
        if (setting == "DriverName")
            c.DriverName = value;
        else if (setting == "LibraryName")
            c.LibraryName = value;
        else if (setting == "VendorLib")
            c.VendorLib = value;
        else if (setting == "LoginPrompt")
            c.LoginPrompt = ParamIsTrue(value);
        else
            c.Params.SetValues(setting, value);
        try {
            c.Open();
            // QFAIL returns from the test function instead of throwing, so the catch below cannot
            // swallow it.
            QFAIL("the connection opened");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), message);
        }
        // A refused Open must leave the connection detached, not half attached.
        QVERIFY(!c.Connected());
    }

    void missingDatabaseFile()
    {
        TSQLConnection c;
        // The file lies under a folder that does not exist, so every local check passes and the
        // refusal comes from the server.
        ConfigureTestConnection(c, QDir::tempPath() + "/no-such-folder-quenlith/datos/01/teravon.fdb");
        try {
            c.Open();
            QFAIL("the connection opened");
        } catch (const EDatabaseError &e) {
            // QVERIFY2 prints the whole message if the check fails, so a wording change is easy to
            // see.
            QVERIFY2(e.Message().startsWith("dbExpress Error: [0x0015]: Connection failed\r\nSQL Server Error: "),
                     qPrintable(e.Message()));
            // The server's text must name the path it could not open.
            QVERIFY2(e.Message().contains("no-such-folder-quenlith"), qPrintable(e.Message()));
        }
    }

    void pathTrimmedAndReopened()
    {
        CompanyFixture company;
        TSQLConnection c;
        // Spaces, a tab, CR and LF around the path are trimmed before attaching; without trimming,
        // the file would not be found.
        ConfigureTestConnection(c, "  " + company.path() + "\t\r\n");
        c.Open();
        QVERIFY(c.Connected());
        // A newly created company has an empty AJUSTE_CIERRE, so a count of 0 proves the right
        // file was opened.
        QCOMPARE(QueryValue(c, "select count(*) from AJUSTE_CIERRE"), QStringLiteral("0"));
        c.Close();
        QVERIFY(!c.Connected());
        c.Close(); // closing a closed connection does nothing
        // The same settings can open the connection again after Close.
        c.Open();
        QVERIFY(c.Connected());
    }

    // The connection stays open when its last query closes; closing the
    // connection closes its open queries.
    void closingClosesQueries()
    {
        CompanyFixture company;
        // connect() returns an owning pointer, so the query is given the raw pointer through
        // get().
        auto c = company.connect();
        TSQLQuery q;
        q.setSQLConnection(c.get());
        q.SQL = "select * from rdb$relations";
        q.Open();
        q.Close();
        // Closing the only query must not detach the connection.
        QVERIFY(c->Connected());
        q.Open();
        QVERIFY(q.Active());
        c->Close();
        // Closing the connection deactivates a query that is still open.
        QVERIFY(!q.Active());
    }

    // Isolation and lock waits as the transaction's own monitoring row reports them.
    void transactionSettings_data()
    {
        QTest::addColumn<QString>("isolation");
        QTest::addColumn<QString>("waitOnLocks");
        QTest::addColumn<QString>("expected"); // MON$ISOLATION_MODE|MON$LOCK_TIMEOUT
        // Only RepeatableRead changes the isolation column; any other word, including Serializable
        // and dirtyread, gives the same value as ReadCommited.
        QTest::newRow("as installed") << "ReadCommited" << "True" << "2|-1";
        QTest::newRow("any other word") << "Serializable" << "true" << "2|-1";
        // WaitOnLocks ignores case and surrounding spaces, while "Yes" counts as false and gives a
        // lock timeout of 0 rather than -1.
        QTest::newRow("repeatable read") << "RepeatableRead" << "TRUE" << "1|-1";
        QTest::newRow("dirty read") << "dirtyread" << " True " << "2|-1";
        QTest::newRow("no waiting") << "ReadCommited" << "False" << "2|0";
        QTest::newRow("not quite true") << "ReadCommited" << "Yes" << "2|0";
    }
    void transactionSettings()
    {
        QFETCH(QString, isolation);
        QFETCH(QString, waitOnLocks);
        QFETCH(QString, expected);
        CompanyFixture company;
        auto c = company.connect();
        // The Params change after the connection is open, so the test depends on them being read
        // when the query's transaction starts.
        c->Params.SetValues("Interbase TransIsolation", isolation);
        c->Params.SetValues("WaitOnLocks", waitOnLocks);
        // The one monitoring row comes back as a single string, with its two columns joined by
        // "|".
        QCOMPARE(QueryRows(*c, "select MON$ISOLATION_MODE, MON$LOCK_TIMEOUT from MON$TRANSACTIONS "
                               "where MON$TRANSACTION_ID = CURRENT_TRANSACTION"),
                 QStringList{expected});
    }

    // A statement the server refuses, wherever it fails (prepared, run or read),
    // is reported with the server's text after "SQL Server Error: ".
    void serverErrorsWorded_data()
    {
        QTest::addColumn<QString>("sql");
        // When true, the statement is opened as a query and its rows are read; when false, it is
        // sent through ExecuteDirect.
        QTest::addColumn<bool>("query");
        QTest::addColumn<QString>("serverText");
        QTest::newRow("prepared") << "select NO_SUCH_COLUMN from RDB$DATABASE" << true
                                  << "Dynamic SQL Error\r\n-SQL error code = -206\r\n-Column unknown";
        QTest::newRow("run") << "insert into NO_SUCH_TABLE values (1)" << false
                             << "Dynamic SQL Error\r\n-SQL error code = -204\r\n-Table unknown";
        // The division by zero only happens while a row is computed, so this statement prepares
        // and opens cleanly and fails at the read.
        QTest::newRow("read") << "select 1 / (RDB$RELATION_ID - RDB$RELATION_ID) from RDB$RELATIONS" << true
                              << "arithmetic exception, numeric overflow, or string truncation";
    }
    void serverErrorsWorded()
    {
        QFETCH(QString, sql);
        QFETCH(bool, query);
        QFETCH(QString, serverText);
        CompanyFixture company;
        auto c = company.connect();
        try {
            // The void cast gives both branches of the conditional the same type.
            query ? void(QueryRows(*c, sql)) : c->ExecuteDirect(sql);
            QFAIL("the statement ran");
        } catch (const EDatabaseError &e) {
            // Unlike a refused attach, a statement error carries no "dbExpress Error" prefix
            // before the server's text.
            QVERIFY2(e.Message().startsWith("SQL Server Error: " + serverText), qPrintable(e.Message()));
        }
        // A refused statement leaves the connection attached.
        QVERIFY(c->Connected());
    }

    // A cursor that fails while it is read is given up and its transaction
    // rolled back: what the procedure did before the failure is not kept.
    void failedReadRolledBack()
    {
        CompanyFixture company;
        auto c = company.connect();
        // STEPS inserts into DONE and hands back its first row, then divides by zero while
        // computing the second.
        const QString steps = "create procedure STEPS returns (N integer) as begin"
                              " insert into DONE values (1); N = 1; suspend;"
                              " N = 1 / (N - 1); suspend; end";
        ExecSql(*c, {"create table DONE (N integer)", steps});
        TSQLQuery q;
        q.setSQLConnection(c.get());
        q.SQL = "select N from STEPS";
        q.Open();
        RecordStore rows(q.recordLayout());
        // The read fails at the second row, after the insert has already run inside the query's
        // transaction.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Fetch(-1, rows));
        QVERIFY(!q.Active());
        // A count of 0 shows that the insert was rolled back along with the failed cursor.
        QCOMPARE(QueryValue(*c, "select count(*) from DONE"), QStringLiteral("0"));
        q.Close(); // closing a query given up does nothing
    }

    // Only a server refuses a login or fails to answer.
    void serverRefusals_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<QString>("serverText");
        QTest::newRow("wrong password") << "localhost:" << true << "Your user name and password are not defined";
        // Port 1 is given explicitly so that no server answers at that address.
        QTest::newRow("nobody listening") << "localhost/1:" << false << "Unable to complete network request to host";
    }
    void serverRefusals()
    {
        QUENLITH_REQUIRE_SERVER();
        QFETCH(QString, where);
        QFETCH(bool, wrongPassword);
        QFETCH(QString, serverText);
        QTemporaryDir dir;
        TSQLConnection c;
        // Adding "x" makes the password wrong while leaving the user valid.
        ConfigureTestConnection(c, where + dir.filePath("teravon.fdb"), ServerUser(),
                                wrongPassword ? ServerPassword() + "x" : ServerPassword());
        try {
            c.Open();
            QFAIL("the connection opened");
        } catch (const EDatabaseError &e) {
            const QString prefix = "dbExpress Error: [0x0015]: Connection failed\r\nSQL Server Error: ";
            QVERIFY2(e.Message().startsWith(prefix + serverText), qPrintable(e.Message()));
            // The supplied password, right or wrong, contains ServerPassword, so this check covers
            // both rows.
            QVERIFY2(!e.Message().contains(ServerPassword()), "the password reached the message");
        }
    }

    void serverConnects()
    {
        QUENLITH_REQUIRE_SERVER();
        QTemporaryDir dir;
        const QString path = dir.filePath("teravon.fdb");
        // The company creation tool is given the server's credentials through the environment; the
        // variables stay set for the rest of the test process.
        qputenv("ISC_USER", ServerUser().toLocal8Bit());
        qputenv("ISC_PASSWORD", ServerPassword().toLocal8Bit());
        QString output;
        // An exit code of 0 means the database was created on the server at this path.
        QCOMPARE(RunCreateCompany({"localhost:" + path}, &output), 0);
        TSQLConnection c;
        ConfigureTestConnection(c, "localhost:" + path, ServerUser(), ServerPassword());
        c.Open();
        // An empty TARIFA_IVA shows that the connection reached the database that was just
        // created.
        QCOMPARE(QueryValue(c, "select count(*) from TARIFA_IVA"), QStringLiteral("0"));
        c.Close();
    }

    // The server goes away while a query still holds its cursor (a result of
    // more rows than were read). Closing the connection releases every handle,
    // leaves the connection and the query closed and reports the failure once;
    // freeing the connection in that state goes quietly.
    void serverLostWhileReading_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("closed, then freed") << true;
        QTest::newRow("freed") << false;
    }
    void serverLostWhileReading()
    {
        QFETCH(bool, closeFirst);
        OwnServer server;
        // A private server is started so that it can be killed without affecting other tests.
        if (!server.started())
            QFAIL(qPrintable(server.failure()));
        CompanyFixture company;
        // Both objects are held in unique_ptr so the test decides when each is destroyed and in
        // what order.
        auto c = std::make_unique<TSQLConnection>();
        ConfigureTestConnection(*c, server.address() + company.path(), server.user(), server.password());
        auto q = std::make_unique<TSQLQuery>();
        q->setSQLConnection(c.get());
        // The cross join returns the relation count squared, far more rows than the 1000 read
        // below, so the cursor still holds unread rows.
        q->SQL = "select a.RDB$RELATION_ID, b.RDB$RELATION_ID from RDB$RELATIONS a cross join RDB$RELATIONS b";
        q->Open();
        RecordStore rows(q->recordLayout());
        QVERIFY(!q->Fetch(1000, rows));
        QVERIFY(q->Active());

        // After the kill, every handle the connection and the query hold refers to a server that
        // is gone.
        server.kill();
        if (closeFirst) {
            int failures = 0;
            try {
                c->Close();
            } catch (const EDatabaseError &e) {
                ++failures;
                QVERIFY2(!e.Message().isEmpty(), "the failure says what happened");
            }
            // The lost server must be reported exactly once, not once for each handle that is
            // released.
            QCOMPARE(failures, 1);
            QVERIFY(!c->Connected());
            QVERIFY(!q->Active());
            // A second Close on a connection that failed while closing must not throw again.
            c->Close(); // closed already: nothing
        }
        // In the "freed" row the connection is destroyed while it still has the open query and its
        // dead handles, and it is freed before the query that points at it.
        c.reset(); // a destructor that threw would end the test program here
        q.reset();
    }
};

// Creates a QCoreApplication, with no GUI, and runs every test slot of TestConnection.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
