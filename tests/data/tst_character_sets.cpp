// Text in company databases of the character sets companies use (WIN1252,
// ISO8859_1, UTF8): what the user types is stored as the same characters, what
// another program stored is read as it is and can still be changed and deleted,
// lengths count characters, and text that a column cannot hold is refused by
// the column's name with nothing stored. Paths keep their bytes.

#include "adjustment_path.h"
#include "command_path.h"
#include "company_fixture.h"
#include "sql_helpers.h"

#include "data/db_errors.h"
#include "os/bytes_as_text.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quenlith;
using namespace quenlith::test;

namespace {
const QDate kDay(2026, 12, 14);
const QDate kEnd(2026, 12, 31);

// The bytes that AJCI_PREFNO holds, in capital hex.
QByteArray StoredBytes(TSQLConnection &c, const QString &where, const QString &table = QStringLiteral("AJUSTE_CIERRE"))
{
    return QueryBytesHex(c, QStringLiteral("select cast(AJCI_PREFNO as varchar(16) character set octets) from ") +
                                table + QStringLiteral(" where ") + where);
}

// A connection on the database that states `charset` to the server (nothing:
// the program's own choice), as another program of the suite would.
std::unique_ptr<TSQLConnection> ConnectStating(const CompanyFixture &company, const QString &charset)
{
    auto c = company.connect();
    c->Params.SetValues(QStringLiteral("ServerCharSet"), charset);
    return c;
}

// Test data: companies of the sets companies use, on connections that state
// no set (the program's UTF8), their own, or another one.
void CompanyAndStatedSets()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("serverCharSet");
    for (const char *company : {"UTF8", "WIN1252", "ISO8859_1"}) {
        for (const char *stated : {"", "UTF8", "WIN1252", "ISO8859_1"})
            QTest::addRow("%s company, %s stated", company, *stated ? stated : "none") << company << stated;
    }
}

// Records the message of every change that the database layer refuses, and
// answers it with `answer`.
void RecordRefusals(AdjustmentPath &path, QStringList &log, TResolverResponse answer)
{
    path.provider->OnUpdateError = [&log, answer](QObject *, TClientDataSet *, EUpdateError &e, TUpdateKind,
                                                  TResolverResponse &response) {
        log << e.Message();
        response = answer;
    };
}
} // namespace

class TestCharacterSets : public QObject {
    Q_OBJECT
private slots:
    // Typed text reaches the column as the same characters, in the column's own
    // set, whichever set the connection states; read back it is the same text.
    void storedAsTyped_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("serverCharSet");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("WIN1252 NÑ") << "WIN1252" << "" << "NÑ" << QByteArray("4ED1");
        QTest::newRow("WIN1252 four characters") << "WIN1252" << "" << "AÑOS" << QByteArray("41D14F53");
        QTest::newRow("WIN1252 euro") << "WIN1252" << "" << "€1" << QByteArray("8031");
        QTest::newRow("ISO8859_1 NÑ") << "ISO8859_1" << "" << "NÑ" << QByteArray("4ED1");
        QTest::newRow("ISO8859_1 four characters") << "ISO8859_1" << "" << "AÑOS" << QByteArray("41D14F53");
        QTest::newRow("UTF8 NÑ") << "UTF8" << "" << "NÑ" << QByteArray("4EC391");
        QTest::newRow("UTF8 four characters") << "UTF8" << "" << "AÑOS" << QByteArray("41C3914F53");
        QTest::newRow("UTF8 euro") << "UTF8" << "" << "€1" << QByteArray("E282AC31");
        QTest::newRow("WIN1252 stated") << "WIN1252" << "WIN1252" << "AÑOS" << QByteArray("41D14F53");
        QTest::newRow("ISO8859_1 stated, UTF8 company") << "UTF8" << "ISO8859_1" << "NÑ" << QByteArray("4EC391");
        // A multi-byte set stated: its bytes go to the server, which converts them.
        QTest::newRow("SJIS_0208 stated, UTF8 company") << "UTF8" << "SJIS_0208" << "日本" << QByteArray("E697A5E69CAC");
        // NONE stated: the server converts nothing and gives each column in its own set.
        QTest::newRow("NONE stated, WIN1252 company") << "WIN1252" << "NONE" << "AÑOS" << QByteArray("41D14F53");
    }
    void storedAsTyped()
    {
        QFETCH(QString, charset);
        QFETCH(QString, serverCharSet);
        QFETCH(QString, prefix);
        QFETCH(QByteArray, stored);
        CompanyFixture company(false, charset);
        auto c = ConnectStating(company, serverCharSet);
        {
            AdjustmentPath path(*c);
            path.data->Open();
            path.addRow(0, kDay, kEnd, 190000, 8000, prefix);
            QCOMPARE(path.data->ApplyUpdates(0), 0);
        }
        QCOMPARE(StoredBytes(*c, "AJCI_PORC = 19"), stored);
        QCOMPARE(QueryValue(*c, "select char_length(AJCI_PREFNO) from AJUSTE_CIERRE"),
                 QString::number(prefix.toStdU32String().size()));

        AdjustmentPath again(*c);
        again.data->Open();
        QCOMPARE(again.prefNo->AsString(), prefix);
    }

    // A row that another program stored with "Ñ" is read as it is, so it is
    // found again by all its values: it can be changed and deleted, and the
    // save that must delete it stores everything.
    void storedByAnotherProgram_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::newRow("WIN1252") << "WIN1252";
        QTest::newRow("ISO8859_1") << "ISO8859_1";
        QTest::newRow("UTF8") << "UTF8";
    }
    void storedByAnotherProgram()
    {
        QFETCH(QString, charset);
        CompanyFixture company(false, charset);
        auto other = ConnectStating(company, charset);
        ExecSql(*other, {"insert into AJUSTE_CIERRE values (5, '2026-12-14', '2026-12-31', 19, 0.8, 'AÑO1')",
                         "insert into AJUSTE_CIERRE values (6, '2026-12-14', '2026-12-31', 5, 0.8, 'NÑ')"});
        const QByteArray before = StoredBytes(*other, "AJCI_ID = 6");

        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->Open();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{5}));
        QCOMPARE(path.prefNo->AsString(), QStringLiteral("AÑO1"));
        path.data->Delete();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{6}));
        path.data->Edit();
        path.factor->setAsFixed(Fixed4::fromUnits(9000));
        path.data->Post();
        path.addRow(0, kDay, kEnd, 0, 8000, "AÑOS");
        QCOMPARE(path.data->ApplyUpdates(0), 0);

        QCOMPARE(QueryRows(*other, "select AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE order by AJCI_PORC"),
                 QStringList({"0.0000|0.8000|AÑOS", "5.0000|0.9000|NÑ"}));
        QCOMPARE(StoredBytes(*other, "AJCI_ID = 6"), before);
    }

    // Text too long in characters, or holding a character that the column's
    // set cannot hold, is refused with the column's name; the batch is rolled
    // back and nothing stored changes. The column holds three characters (the
    // dataset's field four): "AÑO" fits, in UTF8 too, where it takes four bytes.
    void refusedByName_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("serverCharSet");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("message");
        const QString tooLong = "Text too long for parameter AJCI_PREFNO: 4 characters, at most 3";
        QTest::newRow("WIN1252 four characters") << "WIN1252" << "" << "AÑOS" << tooLong;
        QTest::newRow("ISO8859_1 four characters") << "ISO8859_1" << "" << "AÑOS" << tooLong;
        QTest::newRow("UTF8 four characters") << "UTF8" << "" << "AÑOS" << tooLong;
        QTest::newRow("WIN1252 omega")
            << "WIN1252" << "" << "Ω1" << "Text \"Ω1\" for parameter AJCI_PREFNO cannot be stored in character set WIN1252";
        QTest::newRow("ISO8859_1 euro")
            << "ISO8859_1" << "" << "€1" << "Text \"€1\" for parameter AJCI_PREFNO cannot be stored in character set ISO8859_1";
        QTest::newRow("UTF8 bytes that are no text")
            << "UTF8" << "" << TextOfBytes("A\xD1")
            << "Text \"" + TextOfBytes("A\xD1") + "\" for parameter AJCI_PREFNO cannot be stored in character set UTF8";
        QTest::newRow("ISO8859_1 stated, UTF8 company")
            << "UTF8" << "ISO8859_1" << "€1" << "Text \"€1\" for parameter AJCI_PREFNO cannot be stored in character set ISO8859_1";
        // Four characters beyond the Basic Multilingual Plane: eight UTF-16
        // units, which the field keeps whole, and one character too many.
        QTest::newRow("UTF8 four characters beyond the plane")
            << QStringLiteral("UTF8") << QString() << QString::fromUcs4(U"\U0001F600").repeated(4) << tooLong;
    }

    void refusedByName()
    {
        QFETCH(QString, charset);
        QFETCH(QString, serverCharSet);
        QFETCH(QString, prefix);
        QFETCH(QString, message);
        CompanyFixture company(false, charset);
        auto c = ConnectStating(company, serverCharSet);
        ExecSql(*c, {"create table AJUSTE_CORTO (AJCI_ID integer not null, AJCI_FECINI date, AJCI_FECFIN date, "
                     "AJCI_PORC numeric(15,4), AJCI_FACTOR numeric(15,4), AJCI_PREFNO varchar(3))",
                     "insert into AJUSTE_CORTO values (9, '2026-12-14', '2026-12-31', 19, 0.8, 'KÉP')"});
        AdjustmentPath path(*c, "AJUSTE_CORTO");
        QStringList log;
        RecordRefusals(path, log, rrAbort);
        path.data->Open();
        path.data->Delete();
        path.addRow(1, kDay, kEnd, 50000, 8000, "AÑO");
        path.addRow(2, kDay, kEnd, 0, 8000, prefix);
        QCOMPARE(path.data->ApplyUpdates(0), 1);
        QCOMPARE(log, QStringList{message});
        QCOMPARE(QueryRows(*c, "select AJCI_ID, AJCI_PREFNO from AJUSTE_CORTO"), QStringList{"9|KÉP"});

        // Without the refused row the rest is stored.
        log.clear();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{2}));
        path.data->Delete();
        QCOMPARE(path.data->ApplyUpdates(0), 0);
        QCOMPARE(QueryRows(*c, "select AJCI_ID, AJCI_PREFNO from AJUSTE_CORTO"), QStringList{"1|AÑO"});
    }

    // Characters beyond the Basic Multilingual Plane (two UTF-16 units each)
    // count one each, as Firebird counts them: four fill the field and the
    // column, a longer text is cut to four characters and never inside one,
    // and a company whose set has no such character refuses it by name.
    void beyondTheBasicPlane_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("type"); // of the prefix column
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("held");    // what the field holds
        QTest::addColumn<QString>("message"); // the refusal; empty: stored as held
        const QString face = QString::fromUcs4(U"\U0001F600");
        const auto row = [](const char *name, const QString &charset, const QString &type, const QString &prefix,
                            const QString &held, const QString &message) {
            QTest::newRow(name) << charset << type << prefix << held << message;
        };
        row("four, at the limit", "UTF8", "varchar(4)", face.repeated(4), face.repeated(4), {});
        row("one at the end", "UTF8", "varchar(4)", "abc" + face, "abc" + face, {});
        row("one inside", "UTF8", "varchar(4)", "ab" + face + "c", "ab" + face + "c", {});
        row("five, cut to four", "UTF8", "varchar(4)", face.repeated(5), face.repeated(4), {});
        row("one past the limit", "UTF8", "varchar(4)", "abcd" + face, "abcd", {});
        row("cut after one inside", "UTF8", "varchar(4)", "a" + face + "cd" + face, "a" + face + "cd", {});
        row("four in a CHAR(4)", "UTF8", "char(4)", face.repeated(4), face.repeated(4), {});
        row("two in a CHAR(4), padded", "UTF8", "char(4)", "a" + face, "a" + face, {});
        row("WIN1252 has none", "WIN1252", "varchar(4)", "abc" + face, "abc" + face,
            "Text \"abc" + face + "\" for parameter AJCI_PREFNO cannot be stored in character set WIN1252");
    }
    void beyondTheBasicPlane()
    {
        QFETCH(QString, charset);
        QFETCH(QString, type);
        QFETCH(QString, prefix);
        QFETCH(QString, held);
        QFETCH(QString, message);
        CompanyFixture company(false, charset);
        auto c = company.connect();
        ExecSql(*c, {"create table AJUSTE_PREFIJO (AJCI_ID integer not null, AJCI_FECINI date, AJCI_FECFIN date, "
                     "AJCI_PORC numeric(15,4), AJCI_FACTOR numeric(15,4), AJCI_PREFNO " +
                     type + ")"});
        {
            AdjustmentPath path(*c, "AJUSTE_PREFIJO");
            QStringList log;
            RecordRefusals(path, log, rrAbort);
            path.data->Open();
            path.addRow(1, kDay, kEnd, 190000, 8000, prefix);
            QCOMPARE(path.prefNo->AsString(), held);
            QCOMPARE(path.data->ApplyUpdates(0), message.isEmpty() ? 0 : 1);
            QCOMPARE(log, message.isEmpty() ? QStringList() : QStringList{message});
        }
        if (!message.isEmpty()) {
            QCOMPARE(QueryValue(*c, "select count(*) from AJUSTE_PREFIJO"), QStringLiteral("0"));
            return;
        }
        QCOMPARE(QueryRows(*c, "select AJCI_PREFNO, char_length(trim(trailing from AJCI_PREFNO)) from AJUSTE_PREFIJO"),
                 QStringList{held + "|" + QString::number(held.toStdU32String().size())});
        // Read again, the row is found by its text: it is deleted.
        AdjustmentPath again(*c, "AJUSTE_PREFIJO");
        again.data->Open();
        QCOMPARE(again.prefNo->AsString(), held);
        again.data->Delete();
        QCOMPARE(again.data->ApplyUpdates(0), 0);
        QCOMPARE(QueryValue(*c, "select count(*) from AJUSTE_PREFIJO"), QStringLiteral("0"));
    }

    // A field made from a text column has the column's size in characters,
    // whichever sets the company and the connection use: a longer text is cut
    // to it by the field, as by a persistent field, and the save stores it.
    void fieldOfColumnSizedInCharacters_data() { CompanyAndStatedSets(); }
    void fieldOfColumnSizedInCharacters()
    {
        QFETCH(QString, charset);
        QFETCH(QString, serverCharSet);
        CompanyFixture company(false, charset);
        auto c = ConnectStating(company, serverCharSet);
        CommandPath path(*c, "select * from AJUSTE_CIERRE");
        TClientDataSet *data = path.data;
        data->Open();
        TField *prefix = data->FieldByName("AJCI_PREFNO");
        QCOMPARE(prefix->Size, 4);
        data->Append();
        data->FieldByName("AJCI_ID")->setAsInteger(1);
        prefix->setAsString("AÑOS Y MESES");
        QCOMPARE(prefix->AsString(), QStringLiteral("AÑOS"));
        data->Post();
        QCOMPARE(data->ApplyUpdates(0), 0);
        QCOMPARE(QueryValue(*c, "select AJCI_PREFNO from AJUSTE_CIERRE"), QStringLiteral("AÑOS"));
    }

    // The server writes its texts, a trigger's message among them, in the set
    // that the connection states (UTF8 when it states none): the message
    // reaches the error hook, and a statement's error, as it was written.
    void serverTextInStatedSet_data() { CompanyAndStatedSets(); }
    void serverTextInStatedSet()
    {
        QFETCH(QString, charset);
        QFETCH(QString, serverCharSet);
        const QString text = QStringLiteral("Año cerrado: período bloqueado");
        CompanyFixture company(false, charset);
        ExecSql(*company.connect(), {"create exception E_ANO_CERRADO 'Año cerrado'",
                                     "create trigger AJUSTE_CIERRE_CERRADO for AJUSTE_CIERRE before insert as begin "
                                     "exception E_ANO_CERRADO '" +
                                         text + "'; end"});
        auto c = ConnectStating(company, serverCharSet);
        AdjustmentPath path(*c);
        QStringList log;
        RecordRefusals(path, log, rrAbort);
        path.data->Open();
        path.addRow(0, kDay, kEnd, 190000, 8000);
        QCOMPARE(path.data->ApplyUpdates(0), 1);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].startsWith(kServerErrorPrefix) && log[0].contains(text), qPrintable(log[0]));
        try {
            c->ExecuteDirect("insert into AJUSTE_CIERRE values (1, null, null, null, null, null)");
            QFAIL("the trigger let the row in");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(text), qPrintable(e.Message()));
        }
    }

    // A column of character set NONE declares no characters: the server passes
    // its bytes unconverted both ways. Bytes that are no UTF-8 are read as bytes,
    // so the row is still found, changed and deleted by them; typed text goes in
    // as the client's UTF-8, and its length counts bytes, as Firebird counts it.
    void columnWithoutCharacterSet()
    {
        CompanyFixture company(false, "WIN1252");
        auto c = company.connect();
        ExecSql(*c, {"create table AJUSTE_NONE (AJCI_ID integer not null, AJCI_FECINI date, AJCI_FECFIN date, "
                     "AJCI_PORC numeric(15,4), AJCI_FACTOR numeric(15,4), AJCI_PREFNO varchar(4) character set none)",
                     "insert into AJUSTE_NONE values (1, '2026-12-14', null, 19, 0.8, "
                     "cast(x'41D14F31' as varchar(4) character set none))",
                     "insert into AJUSTE_NONE values (2, '2026-12-14', null, 5, 0.8, "
                     "cast(x'41D14F31' as varchar(4) character set none))"});
        AdjustmentPath path(*c, "AJUSTE_NONE");
        QStringList log;
        RecordRefusals(path, log, rrSkip);
        path.data->Open();
        QCOMPARE(path.prefNo->AsString(), TextOfBytes("A\xD1" "O1"));
        path.data->Edit();
        path.factor->setAsFixed(Fixed4::fromUnits(5000));
        path.data->Post();
        QVERIFY(path.data->Locate("AJCI_ID", std::int64_t{2}));
        path.data->Delete();
        path.addRow(3, kDay, kEnd, 0, 8000, "NÑ");
        path.addRow(4, kDay, kEnd, 0, 8000, "AÑOS");
        QCOMPARE(path.data->ApplyUpdates(-1), 1);
        QCOMPARE(log, QStringList{"Text too long for parameter AJCI_PREFNO: 5 bytes, at most 4"});
        QCOMPARE(QueryRows(*c, "select AJCI_ID, AJCI_FACTOR from AJUSTE_NONE order by 1"),
                 QStringList({"1|0.5000", "3|0.8000"}));
        QCOMPARE(StoredBytes(*c, "AJCI_ID = 1", "AJUSTE_NONE"), QByteArray("41D14F31"));
        QCOMPARE(StoredBytes(*c, "AJCI_ID = 3", "AJUSTE_NONE"), QByteArray("4EC391"));
    }

    // A database path is bytes: the path text keeps a folder name's bytes and
    // hands them to Firebird as they are. Firebird takes a path on Linux as
    // UTF-8: a name that is UTF-8 opens, by the embedded engine and through
    // the server; a name that is not is refused by Firebird itself (it would
    // otherwise be a different path, with U+FFFD, that does not exist).
    void pathKeepsItsBytes_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("UTF-8, embedded") << false << QByteArray("Compa\xC3\xB1\xC3\xAD" "a") << QString();
        QTest::newRow("UTF-8, server") << true << QByteArray("Compa\xC3\xB1\xC3\xAD" "a") << QString();
        QTest::newRow("Latin-1, embedded") << false << QByteArray("Compa\xF1\xED" "a")
                                           << "Cannot transliterate character between character sets";
    }
    void pathKeepsItsBytes()
    {
        QFETCH(bool, server);
        QFETCH(QByteArray, name);
        QFETCH(QString, refusal);
        if (server)
            QUENLITH_REQUIRE_SERVER();
        CompanyFixture company(false, "WIN1252");
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + name;
        QCOMPARE(::mkdir(folder.constData(), 0777), 0);
        ::chmod(folder.constData(), 0777); // the server's own user opens it too
        const QByteArray file = folder + "/teravon.fdb";
        {
            QFile from(company.path());
            QVERIFY(from.open(QIODevice::ReadOnly));
            const QByteArray bytes = from.readAll();
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), ssize_t(bytes.size()));
            ::fchmod(fd, 0666);
            ::close(fd);
        }
        // Qt cannot remove a folder whose name is not UTF-8: it goes here.
        const auto removeFolder = qScopeGuard([&] {
            ::unlink(file.constData());
            ::rmdir(folder.constData());
        });
        TSQLConnection c;
        const QString path = TextOfBytes(file);
        if (server)
            ConfigureTestConnection(c, "localhost:" + path, ServerUser(), ServerPassword());
        else
            ConfigureTestConnection(c, path);
        try {
            c.Open();
            QVERIFY2(refusal.isEmpty(), "the connection opened");
        } catch (const EDatabaseError &e) {
            QVERIFY2(!refusal.isEmpty() && e.Message().contains(refusal), qPrintable(e.Message()));
            return;
        }
        QCOMPARE(QueryValue(c, "select count(*) from AJUSTE_CIERRE"), QStringLiteral("0"));
        QCOMPARE(BytesOfText(QueryValue(c, "select mon$database_name from mon$database")), file);
        c.Close();
    }
};

QTEST_GUILESS_MAIN(TestCharacterSets)
#include "tst_character_sets.moc"
