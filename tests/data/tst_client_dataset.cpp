// The client dataset on a real company database: reading in packets, the
// filtered view and its cursor, locating, the browse/edit/insert states, and the
// error events of post, edit and delete.

#include "adjustment_path.h"
#include "command_path.h"
#include "company_fixture.h"
#include "sql_helpers.h"

#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

namespace {
const QDate kDay(2026, 12, 14);
const QDate kOtherDay(2026, 12, 15);

// Inserts rows straight into the table: (id, day, rate units, factor units, prefix or NULL).
void SeedTable(TSQLConnection &c, const QStringList &values)
{
    QStringList statements;
    for (const QString &v : values)
        statements << "insert into AJUSTE_CIERRE values (" + v + ")";
    ExecSql(c, statements);
}

// The posting call of `procedure` for today, as the window makes it.
QString PostingCallForToday(const QString &procedure)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    return "select * from " + procedure + "('" + today + "', '" + today + "')";
}

// A row of test data whose columns are all texts.
void TextRow(const char *name, const QStringList &values)
{
    QTestData &row = QTest::newRow(name);
    for (const QString &value : values)
        row << value;
}

// The values of a whole-number field over the view, in its order; the cursor
// ends past the last row.
QList<qint64> ViewIds(TClientDataSet &data, const QString &field)
{
    QList<qint64> ids;
    for (data.First(); !data.Eof(); data.Next())
        ids << data.FieldByName(field)->AsInteger();
    return ids;
}

// Where Locate puts the cursor (its record number), 0 when it finds nothing.
int LocatedRecNo(TClientDataSet &data, const QString &field, const Variant &value)
{
    return data.Locate(field, value) ? data.RecNo() : 0;
}

// The record number of the first row of the view whose value equals the
// wanted one as the field holds it, read row by row; 0 for none. The rows
// must all have been read from the provider.
int ScannedRecNo(TClientDataSet &data, const QString &field, const Variant &value)
{
    const TField *f = data.FieldByName(field);
    const Variant wanted = f->convert(value);
    for (int row = 0; row < data.RecordCount(); ++row) {
        if (data.viewValue(row, f->Index()) == wanted)
            return row + 1;
    }
    return 0;
}

} // namespace

class TestClientDataSet : public QObject {
    Q_OBJECT
private slots:
    // More rows than one packet: the provider keeps its cursor open between
    // packets, moving past the rows held fetches the next one, and Last fetches
    // the rest; the last short packet closes the cursor.
    void packetsOfThousand()
    {
        CompanyFixture company;
        auto c = company.connect();
        c->ExecuteDirect("execute block as declare i integer = 1; begin "
                         "while (i <= 1001) do begin insert into AJUSTE_CIERRE values (:i, '2026-12-14', "
                         "'2026-12-14', 19, 0.8, null); i = i + 1; end end");
        AdjustmentPath path(*c);
        path.data->PacketRecords = 1000;
        path.data->Open();
        QCOMPARE(path.data->RecordCount(), 1000);
        QVERIFY(path.sqlTable->Active());
        int seen = 1;
        while (true) {
            path.data->Next();
            if (path.data->Eof())
                break;
            ++seen;
        }
        QCOMPARE(seen, 1001);
        QCOMPARE(path.data->RecordCount(), 1001);
        QVERIFY(!path.sqlTable->Active());

        path.data->Close();
        path.data->Open();
        QCOMPARE(path.data->RecordCount(), 1000);
        path.data->Last();
        QCOMPARE(path.data->RecordCount(), 1001);
        QCOMPARE(path.data->RecNo(), 1001);
        QVERIFY(!path.sqlTable->Active());
    }

    // Deleting row after row from the first reads each next packet when the
    // last row read goes: every row is deleted, in order, and none is left
    // unread behind an end that came too early.
    void deleteReadsTheNextPacket()
    {
        CompanyFixture company;
        auto c = company.connect();
        c->ExecuteDirect("execute block as declare i integer = 1; begin while (i <= 5) do begin "
                         "insert into AJUSTE_CIERRE values (:i, '2026-12-14', '2026-12-31', 19, 0.8, null); "
                         "i = i + 1; end end");
        AdjustmentPath path(*c);
        path.data->PacketRecords = 2;
        path.data->Open();
        QList<qint64> deleted;
        while (!path.data->Eof() && deleted.size() < 10) {
            deleted << path.id->AsInteger();
            path.data->Delete();
        }
        QCOMPARE(deleted, QList<qint64>({1, 2, 3, 4, 5}));
        QVERIFY(path.data->IsEmpty());
        QVERIFY(path.data->AllFetched());
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QCOMPARE(QueryValue(*c, "select count(*) from AJUSTE_CIERRE"), QStringLiteral("0"));
    }

    // A row that the dataset stored while rows were still unread is not read
    // again with them: the provider's cursor, read committed, would meet it
    // there. Packets of 2; through the server with more unread rows than it
    // sends ahead of the reads.
    void storedRowsAreNotReadAgain_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("rows");
        QTest::newRow("embedded") << false << 5;
        QTest::newRow("server") << true << 5000;
    }
    void storedRowsAreNotReadAgain()
    {
        QFETCH(bool, server);
        QFETCH(int, rows);
        if (server)
            QUENLITH_REQUIRE_SERVER();
        CompanyFixture company;
        {
            auto seed = company.connect();
            seed->ExecuteDirect(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                               "insert into AJUSTE_CIERRE values (:i, '2026-12-14', '2026-12-31', 19, "
                                               "0.8, null); i = i + 1; end end")
                                    .arg(rows));
        }
        TSQLConnection c;
        if (server)
            ConfigureTestConnection(c, "localhost:" + company.path(), ServerUser(), ServerPassword());
        else
            ConfigureTestConnection(c, company.path());
        AdjustmentPath path(c);
        path.data->PacketRecords = 2;
        path.data->Open();
        path.data->Insert();
        path.id->setAsInteger(100000);
        path.fecIni->setAsDate(kDay);
        path.data->Post();
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        path.data->Last();
        QCOMPARE(path.data->RecordCount(), rows + 1);
        const QList<qint64> ids = ViewIds(*path.data, "AJCI_ID");
        QCOMPARE(ids.count(100000), 1);
        QCOMPARE(ids.first(), 100000);
        QCOMPARE(QueryValue(c, "select count(*) from AJUSTE_CIERRE"), QString::number(rows + 1));
    }

    // A filter on one date keeps the other days out of the view, of the cursor
    // and of Locate; a four-decimal rate is found by its exact value.
    void filterOnDateAndLocate()
    {
        CompanyFixture company;
        auto c = company.connect();
        SeedTable(*c, {"1, '2026-12-14', '2026-12-31', 19, 0.8, null", "2, '2026-12-15', '2026-12-31', 16.5, 0.8, null",
                       "3, '2026-12-14', '2026-12-31', 16.5, 0.75, 'AB'",
                       "4, '2026-12-14', '2026-12-31', 16.4999, 0.7, null"});
        AdjustmentPath path(*c);
        path.data->setFilter("AJCI_FECINI = '2026-12-14'");
        path.data->setFiltered(true);
        path.data->Open();
        QCOMPARE(path.data->RecordCount(), 3);
        QStringList ids;
        for (path.data->First(); !path.data->Eof(); path.data->Next())
            ids << QString::number(path.id->AsInteger());
        QCOMPARE(ids, QStringList({"1", "3", "4"}));

        QVERIFY(path.data->Locate("AJCI_PORC", Fixed4::fromUnits(165000)));
        QCOMPARE(path.id->AsInteger(), 3); // row 2 has the rate too, but another day
        QCOMPARE(path.prefNo->AsString(), QStringLiteral("AB"));
        QVERIFY(path.data->Locate("AJCI_PORC", Fixed4::fromUnits(164999)));
        QCOMPARE(path.id->AsInteger(), 4);
        QVERIFY(!path.data->Locate("AJCI_PORC", Fixed4::fromUnits(165001)));
        QCOMPARE(path.id->AsInteger(), 4); // a failed search leaves the cursor

        // A new filter changes the view of an open dataset.
        path.data->setFilter("AJCI_FECINI = '2026-12-15'");
        QCOMPARE(path.data->RecordCount(), 1);
        QCOMPARE(path.id->AsInteger(), 2);
        path.data->setFiltered(false);
        QCOMPARE(path.data->RecordCount(), 4);
    }

    // Locate after each kind of change to the view or to a value, with the
    // columns already looked up before it: it finds what a scan of the view
    // finds. Rows of the day: ids 1-6 at rates 19, 16.5, 19, 10, 16.5, 19;
    // row 7 is another day's, at 10.
    void locateAfterEachChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("rateUnits");
        QTest::addColumn<int>("expectedId"); // 0: none
        QTest::newRow("insert before the first match") << "insert" << qint64(190000) << 100;
        QTest::newRow("append a new rate") << "append" << qint64(70000) << 101;
        QTest::newRow("delete the first match") << "delete" << qint64(190000) << 3;
        QTest::newRow("edit away from the rate") << "edit away" << qint64(190000) << 3;
        QTest::newRow("edit away: found at its new rate") << "edit away" << qint64(50000) << 1;
        QTest::newRow("edit to a rate found later") << "edit to later rate" << qint64(165000) << 1;
        QTest::newRow("edit out of the view") << "edit out" << qint64(190000) << 3;
        QTest::newRow("edit posted by Locate itself") << "edit unposted" << qint64(190000) << 3;
        QTest::newRow("cancelled edit: the rate is back") << "cancel edit" << qint64(190000) << 1;
        QTest::newRow("cancelled edit: its rate is gone") << "cancel edit" << qint64(50000) << 0;
        QTest::newRow("cancelled insert") << "cancel insert" << qint64(190000) << 1;
        QTest::newRow("filter on another day") << "filter" << qint64(100000) << 7;
        QTest::newRow("filter on another day: the day's rates gone") << "filter" << qint64(190000) << 0;
        QTest::newRow("no filter") << "unfiltered" << qint64(100000) << 4;
        QTest::newRow("apply") << "apply" << qint64(190000) << 6;
        QTest::newRow("apply: the edited rate") << "apply" << qint64(50000) << 3;
        QTest::newRow("reopen drops what was not applied") << "reopen" << qint64(190000) << 1;
    }

    void locateAfterEachChange()
    {
        QFETCH(QString, change);
        QFETCH(qint64, rateUnits);
        QFETCH(int, expectedId);
        CompanyFixture company;
        auto c = company.connect();
        SeedTable(*c, {"1, '2026-12-14', '2026-12-31', 19, 0.8, null", "2, '2026-12-14', '2026-12-31', 16.5, 0.8, null",
                       "3, '2026-12-14', '2026-12-31', 19, 0.8, null", "4, '2026-12-14', '2026-12-31', 10, 0.8, null",
                       "5, '2026-12-14', '2026-12-31', 16.5, 0.8, null", "6, '2026-12-14', '2026-12-31', 19, 0.8, null",
                       "7, '2026-12-15', '2026-12-31', 10, 0.8, null"});
        AdjustmentPath path(*c);
        path.data->setFilter("AJCI_FECINI = '2026-12-14'");
        path.data->setFiltered(true);
        path.data->Open();
        const auto rate = [](qint64 units) { return Variant(Fixed4::fromUnits(units)); };
        // Both columns looked up once, as a window does before changing rows.
        QCOMPARE(LocatedRecNo(*path.data, "AJCI_ID", qint64(5)), 5);
        QCOMPARE(LocatedRecNo(*path.data, "AJCI_PORC", rate(190000)), 1);

        if (change == "insert" || change == "cancel insert") {
            path.data->Insert();
            path.id->setAsInteger(100);
            path.fecIni->setAsDate(kDay);
            path.porc->setAsFixed(Fixed4::fromUnits(190000));
            change == "insert" ? path.data->Post() : path.data->Cancel();
        } else if (change == "append") {
            path.data->Append();
            path.id->setAsInteger(101);
            path.fecIni->setAsDate(kDay);
            path.porc->setAsFixed(Fixed4::fromUnits(70000));
            path.data->Post();
        } else if (change == "delete") {
            path.data->Delete();
        } else if (change == "edit away" || change == "edit unposted" || change == "cancel edit") {
            path.data->Edit();
            path.porc->setAsFixed(Fixed4::fromUnits(50000));
            if (change == "edit away")
                path.data->Post();
            else if (change == "cancel edit")
                path.data->Cancel();
        } else if (change == "edit to later rate") {
            path.data->Edit();
            path.porc->setAsFixed(Fixed4::fromUnits(165000));
            path.data->Post();
        } else if (change == "edit out") {
            path.data->Edit();
            path.fecIni->setAsDate(kOtherDay);
            path.data->Post();
        } else if (change == "filter") {
            path.data->setFilter("AJCI_FECINI = '2026-12-15'");
        } else if (change == "unfiltered") {
            path.data->setFiltered(false);
        } else if (change == "apply") {
            path.data->Delete(); // id 1
            QCOMPARE(LocatedRecNo(*path.data, "AJCI_ID", qint64(3)), 2);
            path.data->Edit();
            path.porc->setAsFixed(Fixed4::fromUnits(50000));
            path.data->Post();
            QCOMPARE(path.data->ApplyUpdates(0), 0);
        } else if (change == "reopen") {
            path.data->Delete();
            path.data->Close();
            path.data->Open();
        }

        const int recNo = LocatedRecNo(*path.data, "AJCI_PORC", rate(rateUnits));
        QCOMPARE(recNo, ScannedRecNo(*path.data, "AJCI_PORC", rate(rateUnits)));
        QCOMPARE(recNo ? static_cast<int>(path.id->AsInteger()) : 0, expectedId);
        // Every identifier, and the other rates, still found where a scan finds them.
        for (qint64 id : {1, 2, 3, 4, 5, 6, 7, 100, 101})
            QCOMPARE(LocatedRecNo(*path.data, "AJCI_ID", id), ScannedRecNo(*path.data, "AJCI_ID", id));
        for (qint64 units : {50000, 70000, 100000, 165000, 190000})
            QCOMPARE(LocatedRecNo(*path.data, "AJCI_PORC", rate(units)),
                     ScannedRecNo(*path.data, "AJCI_PORC", rate(units)));
    }

    // A filter on each kind of column keeps the rows whose value equals the
    // literal as the field holds it, rows as read and rows changed in the
    // cache alike.
    void filterOnEachKindOfColumn_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("ids");
        QTest::newRow("date") << "AJCI_FECINI = '2026-12-15'" << "2";
        QTest::newRow("integer") << "AJCI_ID = 3" << "3";
        QTest::newRow("four decimals") << "AJCI_PORC = 16.5" << "2,3,5";
        QTest::newRow("four decimals, last digit") << "AJCI_PORC = 16.4999" << "4";
        QTest::newRow("more decimals, rounded") << "AJCI_PORC = 16.49995" << "2,3,5";
        QTest::newRow("whole") << "AJCI_PORC = 19" << "1";
        QTest::newRow("text") << "AJCI_PREFNO = 'AB'" << "3";
        QTest::newRow("nothing") << "AJCI_FACTOR = 0.1" << "";
    }
    void filterOnEachKindOfColumn()
    {
        QFETCH(QString, filter);
        QFETCH(QString, ids);
        CompanyFixture company;
        auto c = company.connect();
        SeedTable(*c,
                  {"1, '2026-12-14', '2026-12-31', 19, 0.8, null", "2, '2026-12-15', '2026-12-31', 16.5, 0.8, null",
                   "3, '2026-12-14', '2026-12-31', 16.5, 0.75, 'AB'",
                   "4, '2026-12-14', '2026-12-31', 16.4999, 0.7, null", "5, '2026-12-14', '2026-12-31', 7, 0.7, 'XY'"});
        AdjustmentPath path(*c);
        path.data->Open();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{5})); // a row changed in the cache
        path.data->Edit();
        path.porc->setAsFixed(Fixed4::fromUnits(165000));
        path.data->Post();
        path.data->setFilter(filter);
        path.data->setFiltered(true);
        QStringList seen;
        for (path.data->First(); !path.data->Eof(); path.data->Next())
            seen << QString::number(path.id->AsInteger());
        seen.sort();
        QCOMPARE(seen.join(u','), ids);
    }

    void filterTextsRefused_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        QTest::newRow("regional date") << "AJCI_FECINI = '14/12/2026'" << "Filter: '14/12/2026' is not a date";
        QTest::newRow("other operator") << "AJCI_FECINI > '2026-12-14'" << "Filter expression not understood: AJCI_FECINI > '2026-12-14'";
        QTest::newRow("unknown field") << "NOPE = 1" << "Filter names an unknown field: NOPE";
        QTest::newRow("two conditions") << "AJCI_ID = 1 or AJCI_ID = 2" << "Filter expression not understood: AJCI_ID = 1 or AJCI_ID = 2";
        QTest::newRow("text on a number") << "AJCI_PORC = 'x'" << "Filter: 'x' cannot be compared with field 'AJCI_PORC'";
    }
    void filterTextsRefused()
    {
        QFETCH(QString, filter);
        QFETCH(QString, message);
        CompanyFixture company;
        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->setFilter(filter);
        path.data->setFiltered(true);
        try {
            path.data->Open();
            QFAIL("the filter was accepted");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), message);
        }
        QVERIFY(!path.data->Active());
        QVERIFY(!path.sqlTable->Active());
    }

    // A filter change that fails, because its text cannot be read or a row's
    // value cannot be (a NUMERIC(18,2) beyond 64 bits of ten-thousandths,
    // compared as a value since the literal has more decimals than the
    // column), raises and leaves the dataset exactly as it was: its filter,
    // its view, the current row, where Locate finds rows, what Delete deletes.
    void failedFilterLeavesTheDatasetAsItWas_data()
    {
        QTest::addColumn<QString>("before"); // the filter in force; empty: none
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        const QString unreadable = "Value of column N is out of range";
        TextRow("switched on, a row unreadable", {"", "N = 1.005", unreadable});
        TextRow("changed, a row unreadable", {"N = 2", "N = 1.005", unreadable});
        TextRow("changed, text not understood", {"N = 2", "N > 1", "Filter expression not understood: N > 1"});
        TextRow("switched on, value not understood", {"", "N = 'x'", "Filter: 'x' cannot be compared with field 'N'"});
    }
    void failedFilterLeavesTheDatasetAsItWas()
    {
        QFETCH(QString, before);
        QFETCH(QString, filter);
        QFETCH(QString, message);
        CompanyFixture company;
        auto c = company.connect();
        ExecSql(*c, {"create table VALORES (ID integer not null, N numeric(18,2))", "insert into VALORES values (1, 2)",
                     "insert into VALORES values (2, 1000000000000000)", "insert into VALORES values (3, 1)",
                     "insert into VALORES values (4, 2)"});
        CommandPath path(*c, "select ID, N from VALORES");
        TClientDataSet &data = *path.data;
        data.Open();
        if (!before.isEmpty()) {
            data.setFilter(before);
            data.setFiltered(true);
        }
        const QList<qint64> view = ViewIds(data, "ID");
        QCOMPARE(view, before.isEmpty() ? QList<qint64>({1, 2, 3, 4}) : QList<qint64>({1, 4}));
        QCOMPARE(LocatedRecNo(data, "ID", qint64(4)), view.size()); // the index of ID is made
        data.setRecNo(view.size() - 1);

        try {
            if (before.isEmpty()) {
                data.setFilter(filter);
                data.setFiltered(true);
            } else {
                data.setFilter(filter);
            }
            QFAIL("the filter took effect");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), message);
        }
        QCOMPARE(data.Filtered(), !before.isEmpty());
        QCOMPARE(data.Filter(), before.isEmpty() ? filter : before);
        QCOMPARE(data.RecordCount(), view.size());
        QCOMPARE(data.RecNo(), view.size() - 1);
        QCOMPARE(data.FieldByName("ID")->AsInteger(), view.at(view.size() - 2));
        for (qint64 id : {1, 2, 3, 4})
            QCOMPARE(LocatedRecNo(data, "ID", id), view.indexOf(id) + 1);
        QCOMPARE(ViewIds(data, "ID"), view);
        data.First();
        data.Delete();
        QCOMPARE(ViewIds(data, "ID"), view.mid(1));
        QCOMPARE(LocatedRecNo(data, "ID", qint64(1)), 0);
    }

    // The required-field check of a post goes through OnPostError, whose answer
    // decides: fail lets the error go on, abort turns it into the silent abort
    // with the row still being inserted, retry runs the check again.
    void requiredFieldThroughPostError_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("daFail") << int(daFail);
        QTest::newRow("daAbort") << int(daAbort);
        QTest::newRow("daRetry") << int(daRetry);
    }
    void requiredFieldThroughPostError()
    {
        QFETCH(int, action);
        CompanyFixture company;
        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->Open();
        QStringList messages;
        path.data->OnPostError = [&](TClientDataSet *ds, EDatabaseError &e, TDataAction &a) {
            QCOMPARE(ds, path.data);
            QCOMPARE(a, daFail);
            messages << e.Message();
            a = TDataAction(action);
            if (a == daRetry)
                path.id->setAsInteger(0); // the handler mends the row, then the check runs again
        };
        path.data->Insert();
        path.porc->setAsFixed(Fixed4::fromWhole(19));
        QString raised = "nothing";
        try {
            path.data->Post();
        } catch (const EAbort &) {
            raised = "abort";
        } catch (const EDatabaseError &e) {
            raised = e.Message();
        }
        QCOMPARE(messages, QStringList{"Field 'AJCI_ID' must have a value"});
        if (action == daFail) {
            QCOMPARE(raised, QStringLiteral("Field 'AJCI_ID' must have a value"));
            QCOMPARE(path.data->State(), TDataSetState::dsInsert);
        } else if (action == daAbort) {
            QCOMPARE(raised, QStringLiteral("abort"));
            QCOMPARE(path.data->State(), TDataSetState::dsInsert);
            QCOMPARE(path.porc->AsFixed(), Fixed4::fromWhole(19)); // the values entered stay
            QCOMPARE(path.data->ChangeCount(), 0);
        } else {
            QCOMPARE(raised, QStringLiteral("nothing"));
            QCOMPARE(path.data->State(), TDataSetState::dsBrowse);
            QCOMPARE(path.data->ChangeCount(), 1);
        }
    }

    // Edit and delete run their checks under their own events; an error that is
    // no database error never reaches an event.
    void editAndDeleteEvents()
    {
        CompanyFixture company;
        auto c = company.connect();
        SeedTable(*c, {"1, '2026-12-14', '2026-12-31', 19, 0.8, null"});
        AdjustmentPath path(*c);
        path.data->Open();
        path.data->ReadOnly = true;
        QStringList calls;
        auto record = [&](const char *which) {
            return [&calls, which](TClientDataSet *, EDatabaseError &e, TDataAction &a) {
                calls << QString(which) + ": " + e.Message();
                a = daAbort;
            };
        };
        path.data->OnEditError = record("edit");
        path.data->OnDeleteError = record("delete");
        QVERIFY_THROWS_EXCEPTION(EAbort, path.data->Edit());
        QCOMPARE(path.data->State(), TDataSetState::dsBrowse);
        QVERIFY_THROWS_EXCEPTION(EAbort, path.data->Delete());
        QCOMPARE(path.data->RecordCount(), 1);
        QCOMPARE(calls, QStringList({"edit: CAjuste: Cannot modify a read-only dataset",
                                     "delete: CAjuste: Cannot modify a read-only dataset"}));
        path.data->ReadOnly = false;

        // An error of another kind goes past the event unchanged.
        path.data->OnPostError = [&](TClientDataSet *, EDatabaseError &, TDataAction &) { calls << "post"; };
        path.data->Edit();
        path.data->AfterInsert = [](TClientDataSet *) { throw std::runtime_error("not a database error"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, path.data->Insert());
        QCOMPARE(calls.size(), 2);

        // Deleting in an empty view is no delete error either.
        path.data->AfterInsert = nullptr;
        path.data->Delete(); // cancels the insert
        path.data->Delete();
        QVERIFY(path.data->IsEmpty());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, path.data->Delete());
        QCOMPARE(calls.size(), 2);
    }

    // Leaving edit or insert state by moving, inserting or applying posts a
    // changed row and cancels an unchanged one.
    void implicitPost()
    {
        CompanyFixture company;
        auto c = company.connect();
        SeedTable(*c, {"1, '2026-12-14', '2026-12-31', 19, 0.8, null", "2, '2026-12-14', '2026-12-31', 5, 0.8, null"});
        AdjustmentPath path(*c);
        path.data->Open();

        path.data->Edit();
        path.factor->setAsFixed(Fixed4::fromUnits(9000));
        path.data->Next(); // posts the change
        QCOMPARE(path.data->ChangeCount(), 1);
        QCOMPARE(path.data->State(), TDataSetState::dsBrowse);

        path.data->Insert(); // an unchanged new row...
        QCOMPARE(path.data->RecordCount(), 3);
        path.data->First(); // ...is cancelled by the move
        QCOMPARE(path.data->RecordCount(), 2);
        QCOMPARE(path.data->ChangeCount(), 1);

        path.data->Insert();
        path.id->setAsInteger(0);
        path.fecIni->setAsDate(kDay);
        path.data->Insert(); // posts the first new row, starts another
        QCOMPARE(path.data->ChangeCount(), 2);
        path.id->setAsInteger(0);
        QCOMPARE(path.data->ApplyUpdates(0), 0); // posts the second, then applies all three
        QCOMPARE(path.data->ChangeCount(), 0);
        QCOMPARE(QueryRows(*c, "select AJCI_FACTOR from AJUSTE_CIERRE where AJCI_ID = 1"), QStringList{"0.9000"});
        QCOMPARE(QueryValue(*c, "select count(*) from AJUSTE_CIERRE"), QStringLiteral("4"));
    }

    // Field values are held as their field's type: a date keeps the day only,
    // a text is cut to its size, a wrong value is refused with a clear error.
    void fieldValues()
    {
        CompanyFixture company;
        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->Open();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, path.porc->setAsFixed(Fixed4::fromWhole(1))); // browse state
        path.data->Insert();
        path.fecIni->setValue(QDateTime(kOtherDay, QTime(13, 45)));
        QCOMPARE(path.fecIni->Value(), Variant(kOtherDay));
        path.prefNo->setAsString("ABCDEF");
        QCOMPARE(path.prefNo->AsString(), QStringLiteral("ABCD"));
        path.porc->setAsString("16.5");
        QCOMPARE(path.porc->AsFixed(), Fixed4::fromUnits(165000));
        QCOMPARE(path.porc->AsString(), QStringLiteral("16.5"));
        try {
            path.id->setAsString("doce");
            QFAIL("a text went into an integer");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), QStringLiteral("'doce' is not a valid value for field 'AJCI_ID'"));
        }
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, path.id->setAsInteger(1LL << 40));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, path.porc->setAsString("1e3"));
        try {
            path.data->FieldByName("AJCI_NOPE");
            QFAIL("an unknown field was found");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), QStringLiteral("CAjuste: Field 'AJCI_NOPE' not found"));
        }
        path.data->Cancel();
        QVERIFY(path.data->IsEmpty());
    }

    // A long run of deletes, inserts, cancelled inserts and edits that move
    // rows out of a filtered view of 3,000 rows, checked after every step
    // against a plain list of the view's identifiers; then the save stores
    // exactly the view's rows for that day and the view stays as it was.
    void viewFollowsChangesInOrder()
    {
        CompanyFixture company;
        auto c = company.connect();
        c->ExecuteDirect("execute block as declare i integer = 1; begin while (i <= 3000) do begin "
                         "insert into AJUSTE_CIERRE values (:i, iif(mod(:i, 3) = 0, '2026-12-14', '2026-12-15'), "
                         "'2026-12-31', mod(:i, 50), 0.8, null); i = i + 1; end end");
        AdjustmentPath path(*c);
        path.data->PacketRecords = 1000;
        path.data->setFilter("AJCI_FECINI = '2026-12-14'");
        path.data->setFiltered(true);
        path.data->Open();
        QList<int> view; // what the view must hold, in order
        for (int i = 3; i <= 3000; i += 3)
            view << i;

        std::uint32_t seed = 12345;
        const auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
        };
        int newId = 10000;
        int movedOut = 0;
        for (int step = 0; step < 600; ++step) {
            const int place = view.isEmpty() ? 0 : next(view.size());
            if (!view.isEmpty())
                path.data->setRecNo(place + 1);
            const int action = next(5);
            if (action <= 1 && !view.isEmpty()) { // delete
                path.data->Delete();
                view.removeAt(place);
            } else if (action == 2) { // insert before the current row, kept or cancelled
                path.data->Insert();
                path.id->setAsInteger(++newId);
                if (next(4) == 0) {
                    path.data->Cancel();
                } else {
                    const bool sameDay = next(3) != 0;
                    path.fecIni->setAsDate(sameDay ? kDay : kOtherDay);
                    path.data->Post();
                    if (sameDay)
                        view.insert(view.isEmpty() ? 0 : place, newId);
                    else
                        ++movedOut;
                }
            } else if (action == 3 && !view.isEmpty()) { // moved to another day: it leaves the view
                path.data->Edit();
                path.fecIni->setAsDate(kOtherDay);
                path.data->Post();
                view.removeAt(place);
                ++movedOut;
            } else if (!view.isEmpty()) { // a change that stays in the view, some of the rate
                path.data->Edit();
                path.factor->setAsFixed(Fixed4::fromUnits(step));
                if (next(2) == 0)
                    path.porc->setAsFixed(Fixed4::fromUnits(next(50) * 10000));
                path.data->Post();
            }
            QCOMPARE(path.data->RecordCount(), view.size());
            if (!view.isEmpty())
                QCOMPARE(path.id->AsInteger(), view.at(std::min(place, static_cast<int>(view.size()) - 1)));
            // Locate of a rate (none on the new rows), of an identifier in or
            // out of the view, and of a missing rate, against a scan.
            const Variant wantedRate = next(10) == 0 ? Variant{} : Variant(Fixed4::fromUnits(next(50) * 10000));
            QCOMPARE(LocatedRecNo(*path.data, "AJCI_PORC", wantedRate),
                     ScannedRecNo(*path.data, "AJCI_PORC", wantedRate));
            const Variant wantedId = std::int64_t{next(3) == 0 ? newId - next(20) : next(3001)};
            QCOMPARE(LocatedRecNo(*path.data, "AJCI_ID", wantedId), ScannedRecNo(*path.data, "AJCI_ID", wantedId));
        }
        const auto viewIds = [&path] {
            QList<int> ids;
            for (path.data->First(); !path.data->Eof(); path.data->Next())
                ids << static_cast<int>(path.id->AsInteger());
            return ids;
        };
        QCOMPARE(viewIds(), view);

        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QCOMPARE(path.data->ChangeCount(), 0);
        QCOMPARE(viewIds(), view);
        QList<int> sorted = view;
        std::sort(sorted.begin(), sorted.end());
        QStringList expected;
        for (int id : sorted)
            expected << QString::number(id);
        QCOMPARE(QueryRows(*c, "select AJCI_ID from AJUSTE_CIERRE where AJCI_FECINI = '2026-12-14' order by 1"),
                 expected);
        QCOMPARE(QueryValue(*c, "select count(*) from AJUSTE_CIERRE where AJCI_FECINI = '2026-12-15'").toInt(),
                 2000 + movedOut);
        path.data->Close();
        path.data->Open();
        QList<int> reread = viewIds();
        std::sort(reread.begin(), reread.end());
        QCOMPARE(reread, sorted);
    }

    // Fields made from the columns of a query, read by position.
    void fieldsFromColumns()
    {
        CompanyFixture company;
        auto c = company.connect();
        ExecSql(*c, {"insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('A', 19)",
                     "insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('B', null)",
                     "insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('C', 19)"});
        QObject owner;
        auto *q = new TSQLQuery(&owner);
        q->setSQLConnection(c.get());
        auto *p = new TDataSetProvider(&owner);
        p->setObjectName("Ptarifiva");
        p->setDataSet(q);
        p->Options = poAllowCommandText;
        auto *rates = new TClientDataSet(&owner);
        rates->ProviderName = "Ptarifiva";
        rates->CommandText = "SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA";
        rates->Open();
        QCOMPARE(rates->FieldCount(), 1);
        QCOMPARE(rates->Fields(0)->DataType(), TFieldType::ftFMTBcd);
        QStringList seen;
        for (; !rates->Eof(); rates->Next())
            seen << (rates->Fields(0)->IsNull() ? QString("null") : FixedToText(rates->Fields(0)->AsFixed()));
        seen.sort();
        QCOMPARE(seen, QStringList({"19.0000", "null"}));

        // A provider that does not allow command text refuses one.
        p->Options = 0;
        rates->Close();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, rates->Open());
    }

    // A value that a fixed-point number cannot hold (a numeric(18,2) of 10^15:
    // 10^19 ten-thousandths) does not stop the rows from arriving: the open
    // and the moves succeed, the other values read, and only reading that
    // value fails, naming its field.
    void unholdableValueFailsOnlyItsReading_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("numeric(18,2) 10^15") << "cast(1000000000000000 as numeric(18,2))";
        QTest::newRow("numeric(18,2) -10^15") << "cast(-1000000000000000 as numeric(18,2))";
    }
    void unholdableValueFailsOnlyItsReading()
    {
        QFETCH(QString, value);
        CompanyFixture company;
        auto c = company.connect();
        CommandPath path(*c, "select 1 as N, " + value + " as V from RDB$DATABASE union all "
                             "select 2, 0 from RDB$DATABASE union all select 3, " + value + " from RDB$DATABASE");
        TClientDataSet *result = path.data;
        result->Open();
        QCOMPARE(result->RecordCount(), 3);
        QStringList seen;
        for (; !result->Eof(); result->Next()) {
            QString v;
            try {
                v = result->Fields(1)->AsString();
            } catch (const EDatabaseError &e) {
                v = e.Message();
            }
            seen << result->Fields(0)->AsString() + ": " + v;
        }
        QCOMPARE(seen, QStringList({"1: Value of column V is out of range", "2: 0",
                                    "3: Value of column V is out of range"}));
        // Locate reads the view's rows in order, as a scan does: a row that
        // cannot be read before the match fails it, each time; once that row
        // is deleted, the match is found.
        for (int attempt = 0; attempt < 2; ++attempt)
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, result->Locate("V", std::int64_t{0}));
        result->First();
        result->Delete();
        QVERIFY(result->Locate("V", std::int64_t{0}));
        QCOMPARE(result->Fields(0)->AsInteger(), 2);
        result->Close();
    }

    // Every value a column holds reads as the column holds it, so its row is
    // found again by it: a DOUBLE PRECISION or FLOAT as its binary number (more
    // than four decimals, tiny, huge), a NUMERIC past fifteen digits that
    // Firebird stores. A row is changed and another deleted, and the save
    // stores both.
    void everyValueFindsItsRow_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value"); // as SQL writes it
        QTest::addColumn<QString>("read");  // as the field gives it
        TextRow("double, six decimals", {"double precision", "0.123456", "0.123456"});
        TextRow("double, tiny", {"double precision", "1e-5", "1e-05"});
        TextRow("double, huge", {"double precision", "-1e300", "-1e+300"});
        TextRow("float", {"float", "0.1", "0.10000000149011612"});
        TextRow("numeric(18,2) 10^11", {"numeric(18,2)", "100000000000", "100000000000"});
        TextRow("numeric(18,2) 15 digits before the point",
                {"numeric(18,2)", "-123456789012345.67", "-123456789012345.67"});
        TextRow("numeric(15,4) 18 digits", {"numeric(15,4)", "12345678901234.5678", "12345678901234.5678"});
    }
    void everyValueFindsItsRow()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, read);
        CompanyFixture company;
        auto c = company.connect();
        ExecSql(*c, {"create table VALORES (ID integer not null, V " + type + ")",
                     "insert into VALORES values (1, " + value + ")", "insert into VALORES values (2, " + value + ")",
                     "insert into VALORES values (3, " + value + ")"});
        CommandPath path(*c, "select ID, V from VALORES");
        QStringList refused;
        path.provider->OnUpdateError = [&refused](QObject *, TClientDataSet *, EUpdateError &e, TUpdateKind,
                                                  TResolverResponse &) { refused << e.Message(); };
        TClientDataSet &data = *path.data;
        data.Open();
        QCOMPARE(data.FieldByName("V")->AsString(), read);
        data.Edit();
        data.FieldByName("ID")->setAsInteger(10);
        data.Post();
        data.Next();
        data.Delete();
        QCOMPARE(data.ApplyUpdates(0), 0);
        QCOMPARE(refused, QStringList());
        QCOMPARE(QueryRows(*c, "select ID from VALORES order by ID"), QStringList({"3", "10"}));
        QCOMPARE(QueryValue(*c, "select count(*) from VALORES where V = (select V from VALORES where ID = 3)"),
                 QStringLiteral("2")); // the changed row keeps its value
    }

    // A persistent fixed-point field of precision 15 reads a value of its
    // NUMERIC(15,4) column past fifteen digits, and its row is changed and
    // deleted; the field takes no such value itself, and says so by name.
    void persistentFieldReadsPastItsPrecision()
    {
        CompanyFixture company;
        auto c = company.connect();
        SeedTable(*c, {"1, '2026-12-14', '2026-12-31', 1234567890123.5, 0.8, null",
                       "2, '2026-12-14', '2026-12-31', 1234567890123.5, 0.8, null"});
        AdjustmentPath path(*c);
        path.data->Open();
        QCOMPARE(path.porc->AsString(), QStringLiteral("1234567890123.5"));
        path.data->Edit();
        try {
            path.porc->setAsString("1234567890123.5");
            QFAIL("a value past the field's precision was set");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), QStringLiteral("'1234567890123.5' is not a valid value for field 'Porc'"));
        }
        path.factor->setAsFixed(Fixed4::fromUnits(9000));
        path.data->Post();
        path.data->Next();
        path.data->Delete();
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QCOMPARE(QueryRows(*c, "select AJCI_ID, AJCI_PORC, AJCI_FACTOR from AJUSTE_CIERRE"),
                 QStringList{"1|1234567890123.5000|0.9000"});
    }

    // A posting procedure's work stays done once its result is closed.
    void procedureWorkStaysAfterClose()
    {
        CompanyFixture company(true);
        auto c = company.connect();
        CommandPath path(*c, PostingCallForToday("contado_rosquel"));
        TClientDataSet *posting = path.data;
        posting->Open();
        QVERIFY(!posting->IsEmpty());
        posting->Close();

        auto other = company.connect(); // a second attachment sees the committed work
        QVERIFY(QueryValue(*other, "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1").toInt() > 0);
        other->Close();
        posting->Open();
        QVERIFY(posting->IsEmpty()); // nothing is left to post
        posting->Close();
    }

    // A posting procedure that returns a row and then fails: the open fails,
    // nothing of the run is stored, and the retry posts everything once.
    void failedProcedurePostsNothing()
    {
        CompanyFixture company(true);
        auto c = company.connect();
        ExecSql(*c,
                {"create sequence FALLA", "alter sequence FALLA restart with 1",
                 "create procedure CONTADO_QUE_FALLA (FECINI date, FECFIN date) returns (NUMERO integer) as "
                 "declare n integer = 0; begin "
                 "for select NUMERO from contado_rosquel(:FECINI, :FECFIN) into :NUMERO do begin "
                 "n = n + 1; "
                 "if (n = 2 and gen_id(FALLA, 0) = 1) then exception E_FACTOR_NEGATIVO 'falla tras la primera fila'; "
                 "suspend; end end"});
        CommandPath path(*c, PostingCallForToday("CONTADO_QUE_FALLA"));
        TClientDataSet *posting = path.data;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, posting->Open());
        QVERIFY(!posting->Active());
        QVERIFY(!path.query->Active());
        QCOMPARE(QueryValue(*company.connect(), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"),
                 QStringLiteral("0"));
        QCOMPARE(QueryValue(*company.connect(), "select count(*) from MOVIMIENTO_CONTABLE"), QStringLiteral("0"));

        ExecSql(*c, {"alter sequence FALLA restart with 0"});
        posting->Open();
        QCOMPARE(posting->RecordCount(), 5);
        posting->Close();
        auto other = company.connect();
        QCOMPARE(QueryValue(*other, "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"), QStringLiteral("5"));
        QCOMPARE(QueryValue(*other, "select count(distinct MOCO_NUMERO || MOCO_PREFIJO || MOCO_CUENTA) - count(*) "
                                    "from MOVIMIENTO_CONTABLE"),
                 QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_client_dataset.moc"
