// Applying a client dataset's cached changes through its provider: one
// transaction, one statement per change in the order made, rows found again by
// all their read values, and MaxErrors deciding between commit and rollback.

#include "adjustment_path.h"
#include "company_fixture.h"
#include "sql_helpers.h"

#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

namespace {
const QDate kDay(2026, 12, 14);
const QDate kEnd(2026, 12, 31);

struct UpdateErrorLog {
    QStringList messages;
    QList<TUpdateKind> kinds;
    QList<TResolverResponse> presets;
};

// Answers every refused change with `answer`, recording what it was told.
TResolverErrorEvent RecordingHandler(UpdateErrorLog &log, TResolverResponse answer, QObject *expectedSender)
{
    return [&log, answer, expectedSender](QObject *sender, TClientDataSet *, EUpdateError &e, TUpdateKind kind,
                                          TResolverResponse &response) {
        QCOMPARE(sender, expectedSender);
        log.messages << e.Message();
        log.kinds << kind;
        log.presets << response;
        response = answer;
    };
}
} // namespace

class TestApplyUpdates : public QObject {
    Q_OBJECT
private slots:
    // Five inserts, the third of which repeats an existing key. The answer of
    // the update-error event and MaxErrors decide what is stored.
    void thirdOfFiveRefused_data()
    {
        QTest::addColumn<int>("maxErrors");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedIds");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("pending");
        // 0: the batch stops at the refusal and is rolled back; four and five are never tried.
        QTest::newRow("0, abort") << 0 << int(rrAbort) << "7" << 1 << 5;
        QTest::newRow("0, skip") << 0 << int(rrSkip) << "7" << 1 << 5;
        // -1: what was applied before the refusal is committed.
        QTest::newRow("-1, abort") << -1 << int(rrAbort) << "1,2,7" << 1 << 3;
        QTest::newRow("-1, skip") << -1 << int(rrSkip) << "1,2,4,5,7" << 1 << 1;
        // 1: one error is allowed: skipping goes on and commits.
        QTest::newRow("1, skip") << 1 << int(rrSkip) << "1,2,4,5,7" << 1 << 1;
    }
    void thirdOfFiveRefused()
    {
        QFETCH(int, maxErrors);
        QFETCH(int, answer);
        QFETCH(QString, storedIds);
        QFETCH(int, errors);
        QFETCH(int, pending);
        CompanyFixture company;
        auto c = company.connect();
        c->ExecuteDirect("insert into AJUSTE_CIERRE values (7, '2026-01-01', '2026-01-31', 19, 1, null)");
        AdjustmentPath path(*c);
        UpdateErrorLog log;
        path.provider->OnUpdateError = RecordingHandler(log, TResolverResponse(answer), path.provider);
        path.data->Open();
        for (int id : {1, 2, 7, 4, 5})
            path.addRow(id, kDay, kEnd, 190000, 8000);

        QCOMPARE(path.data->ApplyUpdates(maxErrors), errors);
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages[0].startsWith("SQL Server Error: violation of PRIMARY or UNIQUE KEY constraint"),
                 qPrintable(log.messages[0]));
        QCOMPARE(log.kinds, QList<TUpdateKind>{ukInsert});
        QCOMPARE(log.presets, QList<TResolverResponse>{maxErrors == 0 ? rrAbort : rrSkip});
        QCOMPARE(QueryRows(*c, "select AJCI_ID from AJUSTE_CIERRE order by AJCI_ID").join(u','), storedIds);
        QCOMPARE(path.data->ChangeCount(), pending);
    }

    // Updates and deletes find their row by every value it was read with, with a
    // null test where a value was null.
    void rowsFoundByAllValues()
    {
        CompanyFixture company;
        auto c = company.connect();
        ExecSql(*c, {"insert into AJUSTE_CIERRE values (1, '2026-12-14', '2026-12-31', 19, 0.8, null)",
                     "insert into AJUSTE_CIERRE values (2, '2026-12-14', null, 5, 0.8, 'AB')",
                     "insert into AJUSTE_CIERRE values (3, '2026-12-14', '2026-12-31', 16.5, 0.8, 'CD')"});
        AdjustmentPath path(*c);
        UpdateErrorLog log;
        path.provider->OnUpdateError = RecordingHandler(log, rrAbort, path.provider);
        path.data->Open();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{1}));
        path.data->Edit();
        path.prefNo->setAsString("ZZ");
        path.factor->setAsFixed(Fixed4::fromUnits(12345));
        path.data->Post();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{2}));
        path.data->Delete();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{3}));
        path.data->Edit();
        path.prefNo->Clear();
        path.data->Post();
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(QueryRows(*c, "select AJCI_ID, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE order by 1"),
                 QStringList({"1|1.2345|ZZ", "3|0.8000|NULL"}));

        // Applied rows were read again as they are now: a second change finds them.
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{3}));
        path.data->Delete();
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QCOMPARE(QueryValue(*c, "select count(*) from AJUSTE_CIERRE"), QStringLiteral("1"));
    }

    // A row changed or removed by another attachment after it was read is not
    // found; two rows equal in every column are both touched, which undoes the batch.
    void rowsNotFoundOrNotUnique()
    {
        CompanyFixture company;
        auto c = company.connect();
        ExecSql(*c, {"create table AJUSTE_COPIA (AJCI_ID integer not null, AJCI_FECINI date, AJCI_FECFIN date, "
                     "AJCI_PORC numeric(15,4), AJCI_FACTOR numeric(15,4), AJCI_PREFNO varchar(4))",
                     "insert into AJUSTE_COPIA values (1, '2026-12-14', '2026-12-31', 19, 0.8, null)",
                     "insert into AJUSTE_COPIA values (2, '2026-12-14', '2026-12-31', 5, 0.8, null)",
                     "insert into AJUSTE_COPIA values (3, '2026-12-14', '2026-12-31', 0, 0.8, null)",
                     "insert into AJUSTE_COPIA values (3, '2026-12-14', '2026-12-31', 0, 0.8, null)"});
        AdjustmentPath path(*c, "AJUSTE_COPIA");
        UpdateErrorLog log;
        path.provider->OnUpdateError = RecordingHandler(log, rrSkip, path.provider);
        path.data->Open();

        auto other = company.connect();
        other->ExecuteDirect("update AJUSTE_COPIA set AJCI_FACTOR = 0.9 where AJCI_ID = 1");
        other->ExecuteDirect("delete from AJUSTE_COPIA where AJCI_ID = 2");

        for (int id : {1, 2}) {
            QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{id}));
            path.data->Edit();
            path.factor->setAsFixed(Fixed4::fromUnits(5000));
            path.data->Post();
        }
        QCOMPARE(path.data->ApplyUpdates(-1), 2);
        QCOMPARE(log.messages, QStringList(2, "Record not found or changed by another user"));
        QCOMPARE(QueryValue(*other, "select AJCI_FACTOR from AJUSTE_COPIA where AJCI_ID = 1"),
                 QStringLiteral("0.9000"));

        // The twins: the statement touches two rows, the transaction is rolled
        // back at once and nothing of the batch stays, whatever MaxErrors says.
        log.messages.clear();
        path.data->Close();
        path.data->Open();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{1}));
        path.data->Delete(); // applied before the twins, undone with them
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{3}));
        path.data->Edit();
        path.factor->setAsFixed(Fixed4::fromUnits(1));
        path.data->Post();
        QCOMPARE(path.data->ApplyUpdates(-1), 1);
        QCOMPARE(log.messages, QStringList{"Update affected more than 1 record."});
        QCOMPARE(QueryRows(*other, "select AJCI_ID, AJCI_FACTOR from AJUSTE_COPIA order by 1"),
                 QStringList({"1|0.9000", "3|0.8000", "3|0.8000"}));
        QCOMPARE(path.data->ChangeCount(), 2);
    }

    // A provider told to find rows by less than all their values refuses to
    // apply, before anything reaches the database; the change stays pending.
    void otherUpdateModesRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("upWhereChanged") << int(upWhereChanged);
        QTest::newRow("upWhereKeyOnly") << int(upWhereKeyOnly);
    }
    void otherUpdateModesRefused()
    {
        QFETCH(int, mode);
        CompanyFixture company;
        auto c = company.connect();
        c->ExecuteDirect("insert into AJUSTE_CIERRE values (1, '2026-12-14', '2026-12-31', 19, 0.8, null)");
        AdjustmentPath path(*c);
        UpdateErrorLog log;
        path.provider->OnUpdateError = RecordingHandler(log, rrSkip, path.provider);
        path.provider->UpdateMode = TUpdateMode(mode);
        path.data->Open();
        path.data->Edit();
        path.factor->setAsFixed(Fixed4::fromUnits(9000));
        path.data->Post();
        try {
            path.data->ApplyUpdates(-1);
            QFAIL("the changes were applied");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), QStringLiteral("PAjuste: UpdateMode must be upWhereAll: rows are found again by all "
                                                 "the values they were read with"));
        }
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(path.data->ChangeCount(), 1);
        QCOMPARE(QueryValue(*c, "select AJCI_FACTOR from AJUSTE_CIERRE"), QStringLiteral("0.8000"));

        path.provider->UpdateMode = upWhereAll;
        QCOMPARE(path.data->ApplyUpdates(-1), 0);
        QCOMPARE(QueryValue(*c, "select AJCI_FACTOR from AJUSTE_CIERRE"), QStringLiteral("0.9000"));
    }

    // Several new rows with identifier 0 in one batch each get their own.
    void zeroIdentifiersInOneBatch()
    {
        CompanyFixture company;
        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->Open();
        for (qint64 rate : {0, 50000, 190000, 165000})
            path.addRow(0, kDay, kEnd, rate, 8000);
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QCOMPARE(QueryRows(*c, "select count(*), count(distinct AJCI_ID), min(AJCI_ID) from AJUSTE_CIERRE"),
                 QStringList{"4|4|1"});
    }

    // With nothing pending nothing is sent: not even a transaction is begun,
    // so a closed connection stays closed.
    void emptyCacheSendsNothing()
    {
        CompanyFixture company;
        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->Open();
        c->Close();
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QVERIFY(!c->Connected());

        // A change that was made and undone leaves nothing either.
        path.data->Insert();
        path.data->Cancel();
        QCOMPARE(path.data->ApplyUpdates(-1), 0);
        QVERIFY(!c->Connected());
    }

    // A value too long for its column is refused by the layer, as a refused row
    // whose message names the column.
    void badValueIsARefusedRow()
    {
        CompanyFixture company;
        auto c = company.connect();
        ExecSql(*c, {"create table CORTA (AJCI_ID integer not null, AJCI_PREFNO varchar(2))"});
        QObject owner;
        auto *t = new TSQLTable(&owner);
        t->TableName = "CORTA";
        t->setSQLConnection(c.get());
        auto *p = new TDataSetProvider(&owner);
        p->setObjectName("P");
        p->setDataSet(t);
        auto *d = new TClientDataSet(&owner);
        d->ProviderName = "P";
        d->AddField(std::make_unique<TIntegerField>("AJCI_ID"));
        d->AddField(std::make_unique<TStringField>("AJCI_PREFNO", 4)); // wider than the column
        UpdateErrorLog log;
        p->OnUpdateError = RecordingHandler(log, rrAbort, p);
        d->Open();
        d->Append();
        d->Fields(0)->setAsInteger(1);
        d->Fields(1)->setAsString("ABCD");
        d->Post();
        QCOMPARE(d->ApplyUpdates(0), 1);
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0], QStringLiteral("Text too long for parameter AJCI_PREFNO: 4 characters, at most 2"));
        QCOMPARE(QueryValue(*c, "select count(*) from CORTA"), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestApplyUpdates)
#include "tst_apply_updates.moc"
