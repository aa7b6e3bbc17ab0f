// The posting run and the keyboard commands on a real demo company: F2 posts
// and closes, F5 seeds and saves the adjustment table, F7 shows and saves the
// adjustment rules, Esc closes; modifiers turn every command off.

#include "window_fixture.h"

#include "os/regional_formats.h"
#include "sql_helpers.h"
#include "support/ui/test_main.h"
#include "ui/adv_panel.h"
#include "ui/application.h"
#include "ui/date_picker.h"
#include "ui/grid/data_grid.h"
#include "ui/panel.h"

#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

namespace {

struct Session {
    InstallFixture install;
    QString path;
    std::unique_ptr<Tfquenlith> w;
    explicit Session(bool demo = true, const QString &charset = QString())
    {
        path = install.addCompany(QStringLiteral("0001"), demo, charset);
        w = OpenWindow();
        ConnectWindow(*w);
    }
    std::unique_ptr<TSQLConnection> db() const { return OpenCompany(path); }
    // A key pressed where the focus is (the window itself once a box has taken it).
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : w.get(), key, mods);
    }
    // Text typed where the focus is, key by key, as a keyboard types it.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QString count(const QString &table) const { return QueryValue(*db(), "select count(*) from " + table); }
};

const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// The keys a person types for a date into a picker, its parts in the order
// the picker shows them: two digits a part with '/' between them and the
// year as the picker shows it, or digits only with a four-digit year.
QString DateKeys(const TDateTimePicker &picker, const QDate &date, bool separators)
{
    const bool twoDigitYear = !picker.displayFormat().contains(QStringLiteral("yyyy"));
    QStringList parts;
    for (int i = 0; i < picker.sectionCount(); ++i) {
        switch (picker.sectionAt(i)) {
        case QDateTimeEdit::DaySection:
            parts << QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            break;
        case QDateTimeEdit::MonthSection:
            parts << QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            break;
        case QDateTimeEdit::YearSection:
            parts << (separators && twoDigitYear ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                                                 : QString::number(date.year()));
            break;
        default:
            break;
        }
    }
    return parts.join(separators ? QStringLiteral("/") : QString());
}

} // namespace

class TestPostingAndKeys : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TApplication::Instance()->ClearShownBoxes();
        TApplication::Instance()->ClearBeepCount();
    }

    // F2 posts today's sales in the book the check box chooses and closes the
    // window; with nothing to post it says so first.
    void postingRun_data()
    {
        QTest::addColumn<bool>("niif");
        QTest::addColumn<bool>("secondRun");
        QTest::newRow("normal") << false << false;
        QTest::newRow("NIIF") << true << false;
        QTest::newRow("nothing left to post") << false << true;
    }
    void postingRun()
    {
        QFETCH(bool, niif);
        QFETCH(bool, secondRun);
        Session s;
        if (secondRun)
            s.db()->ExecuteDirect("update VENTA_CONTADO set VECO_CONTAB = 1");
        s.w->ckniif->setChecked(niif);
        ModalBoxAnswerer answerer;
        s.press(Qt::Key_F2);
        QVERIFY(!s.w->isVisible());
        QVERIFY(!s.w->CRepArticulos->Active());
        QCOMPARE(s.w->CRepArticulos->CommandText,
                 QString(niif ? "select * from contado_rosquel_niif('" : "select * from contado_rosquel('") + kToday + "', '" + kToday + "')");
        if (secondRun) {
            QCOMPARE(answerer.Boxes().size(), 1);
            QCOMPARE(answerer.Boxes()[0].text, QStringLiteral("No se pudo contabilizar las facturas."));
            QCOMPARE(answerer.Boxes()[0].caption, QStringLiteral("Quenlith"));
            QCOMPARE(answerer.Boxes()[0].icon, QMessageBox::NoIcon);
            return;
        }
        QVERIFY(answerer.Boxes().isEmpty());
        QVERIFY(s.count(niif ? "MOVIMIENTO_CONTABLE_NIIF" : "MOVIMIENTO_CONTABLE").toInt() > 0);
        QCOMPARE(s.count(niif ? "MOVIMIENTO_CONTABLE" : "MOVIMIENTO_CONTABLE_NIIF"), QStringLiteral("0"));
    }

    // More than one packet of result rows counts as posted; every sale is posted.
    void moreThanAPacket()
    {
        Session s(false);
        s.db()->ExecuteDirect("execute block as declare i integer = 1; begin while (i <= 1001) do begin "
                              "insert into VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, "
                              "VECO_IVA, VECO_TOTAL) values ('PV', :i, current_date, 0, 10, 0, 10); i = i + 1; end end");
        ModalBoxAnswerer answerer;
        s.press(Qt::Key_F2);
        QVERIFY(answerer.Boxes().isEmpty());
        QVERIFY(!s.w->isVisible());
        QCOMPARE(QueryValue(*s.db(), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"),
                 QStringLiteral("1001"));
    }

    // A posting procedure that returns a row and then fails: the error box,
    // the window open and nothing posted; the retry posts every sale once.
    void procedureFailingAfterARow()
    {
        Session s;
        ExecSql(*s.db(),
                {"create sequence FALLA", "alter sequence FALLA restart with 1",
                 "alter procedure contado_rosquel (FECINI date, FECFIN date) returns (PREFIJO varchar(4), "
                 "NUMERO integer, FECHA date, TOTAL numeric(15,4), FACTOR numeric(15,4)) as "
                 "declare n integer = 0; begin "
                 "for select PREFIJO, NUMERO, FECHA, TOTAL, FACTOR from CONTABILIZAR_CONTADO(:FECINI, :FECFIN, 0) "
                 "into :PREFIJO, :NUMERO, :FECHA, :TOTAL, :FACTOR do begin "
                 "n = n + 1; "
                 "if (n = 2 and gen_id(FALLA, 0) = 1) then exception E_FACTOR_NEGATIVO 'falla tras la primera fila'; "
                 "suspend; end end"});
        ModalBoxAnswerer answerer;
        s.press(Qt::Key_F2);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY2(answerer.Boxes()[0].text.contains("falla tras la primera fila"), qPrintable(answerer.Boxes()[0].text));
        QVERIFY(s.w->isVisible());
        QCOMPARE(QueryValue(*s.db(), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"), QStringLiteral("0"));
        QCOMPARE(s.count("MOVIMIENTO_CONTABLE"), QStringLiteral("0"));

        ExecSql(*s.db(), {"alter sequence FALLA restart with 0"});
        const QString sales = s.count("VENTA_CONTADO");
        s.press(Qt::Key_F2);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY(!s.w->isVisible());
        QCOMPARE(QueryValue(*s.db(), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"), sales);
        // One cash line per sale: none posted twice.
        QCOMPARE(QueryValue(*s.db(), "select count(*) from MOVIMIENTO_CONTABLE where MOCO_CUENTA = '110505'"), sales);
    }

    // F2 before any connection opens the installation's database; when that
    // fails the status panel stays up and the window open, and F2 after
    // connecting runs the whole posting anew.
    void failedPostingCanRunAgain()
    {
        InstallFixture install;
        install.addCompany(QStringLiteral("0001"), true);
        qputenv("QUENLITH_DATABASE", install.serverEntry().toLocal8Bit() + "/nowhere/teravon.fdb");
        auto w = OpenWindow();
        qunsetenv("QUENLITH_DATABASE");
        ModalBoxAnswerer answerer;
        QTest::keyClick(w->Servidor, Qt::Key_F2);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY2(answerer.Boxes()[0].text.startsWith("dbExpress Error: [0x0015]: Connection failed"), qPrintable(answerer.Boxes()[0].text));
        QVERIFY(w->isVisible());
        QVERIFY(w->Panel5->isVisible());
        QCOMPARE(w->Panel5->Caption(), QStringLiteral("Generando informe. espere un momento..."));
        QVERIFY(!w->CRepArticulos->Active());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        ConnectWindow(*w);
        QTest::keyClick(w->EFecIni, Qt::Key_F2);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY(!w->isVisible());
    }

    // F5 replaces the start date's rows by one row per rate, each with 0.8, the
    // end date and no prefix; saving stores it all in one transaction.
    void seedAndSave()
    {
        Session s;
        s.db()->ExecuteDirect("insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('NU', null)");
        ExecSql(*s.db(), {"insert into AJUSTE_CIERRE values (900, '" + kToday + "', '2030-01-01', 19, 0.5, 'OLD')",
                          "insert into AJUSTE_CIERRE values (901, '2001-01-01', '2001-01-02', 19, 0.5, 'KEEP')"});
        s.w->EFecFin->setDate(QDate::currentDate().addDays(3));
        s.press(Qt::Key_F5);
        QVERIFY(s.w->AdvPanel1->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->DBGridEh2));
        // 0, 5, 16.5, 19 and a missing rate, which reads as 0: four rows.
        QCOMPARE(s.w->CAjuste->RecordCount(), 4);
        QCOMPARE(s.w->CAjuste->RecNo(), 4);
        QCOMPARE(s.count("AJUSTE_CIERRE"), QStringLiteral("2")); // nothing saved yet

        s.press(Qt::Key_F5);
        QVERIFY(!s.w->AdvPanel1->isVisible());
        QVERIFY(!s.w->CAjuste->Active());
        const QString end = QDate::currentDate().addDays(3).toString(Qt::ISODate);
        QCOMPARE(QueryRows(*s.db(), "select AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE "
                                    "where AJCI_FECINI = '" +
                                        kToday + "' order by AJCI_PORC"),
                 QStringList({end + "|0.0000|0.8000|NULL", end + "|5.0000|0.8000|NULL", end + "|16.5000|0.8000|NULL",
                              end + "|19.0000|0.8000|NULL"}));
        QCOMPARE(QueryValue(*s.db(), "select AJCI_PREFNO from AJUSTE_CIERRE where AJCI_ID = 901"),
                 QStringLiteral("KEEP"));

        // Again, twice more: the rates are read afresh each time.
        s.db()->ExecuteDirect("insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('08', 8)");
        s.press(Qt::Key_F5);
        QCOMPARE(s.w->CAjuste->RecordCount(), 5);
        s.press(Qt::Key_F5);
        QCOMPARE(QueryValue(*s.db(), "select count(*) from AJUSTE_CIERRE where AJCI_FECINI = '" + kToday + "'"),
                 QStringLiteral("5"));
    }

    // On a company of a single-byte character set, F5 deletes the day's row
    // that another program stored with "Ñ" like any other, and a prefix typed
    // with "Ñ" is stored as that one character of the column's set.
    void typedPrefixInASingleByteCompany()
    {
        Session s(true, "WIN1252");
        s.db()->ExecuteDirect("insert into AJUSTE_CIERRE values (900, '" + kToday + "', '2030-01-01', 19, 0.5, 'AÑO1')");
        s.press(Qt::Key_F5);
        QCOMPARE(s.w->CAjuste->RecordCount(), 4);
        QVERIFY(s.w->CAjuste->Locate("AJCI_PORC", Fixed4::fromWhole(19)));
        s.press(Qt::Key_End); // the prefix column
        for (const QChar c : QStringLiteral("AÑOS"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        s.press(Qt::Key_Return); // from the last cell on to the next row, as Tab
        QVERIFY(s.w->CAjuste->Locate("AJCI_PORC", Fixed4::fromWhole(19)));
        QCOMPARE(s.w->CAjusteAJCI_PREFNO->AsString(), QStringLiteral("AÑOS"));
        ModalBoxAnswerer answerer;
        s.press(Qt::Key_F5);
        QVERIFY(answerer.Boxes().isEmpty());
        QCOMPARE(QueryRows(*s.db(), "select AJCI_PORC, AJCI_PREFNO from AJUSTE_CIERRE where AJCI_PREFNO is not null"),
                 QStringList{"19.0000|AÑOS"});
        QCOMPARE(QueryBytesHex(*s.db(),
                               "select cast(AJCI_PREFNO as varchar(4) character set octets) from AJUSTE_CIERRE "
                               "where AJCI_PREFNO is not null"),
                 QByteArray("41D14F53"));
    }

    void seedWithoutRates()
    {
        Session s(false);
        s.db()->ExecuteDirect("insert into AJUSTE_CIERRE values (900, '" + kToday + "', '2030-01-01', 19, 0.5, null)");
        s.press(Qt::Key_F5);
        QVERIFY(s.w->AdvPanel1->isVisible());
        QVERIFY(s.w->CAjuste->IsEmpty());
        s.press(Qt::Key_F5);
        QCOMPARE(s.count("AJUSTE_CIERRE"), QStringLiteral("0"));
    }

    // A save that the database refuses stores nothing and closes the panel.
    void refusedSaveStoresNothing()
    {
        Session s;
        ExecSql(*s.db(), {"insert into AJUSTE_CIERRE values (900, '" + kToday + "', '2030-01-01', 19, 0.5, null)",
                          "alter table AJUSTE_CIERRE add constraint NO_CINCO check (AJCI_PORC <> 5)"});
        s.press(Qt::Key_F5);
        ModalBoxAnswerer answerer;
        s.press(Qt::Key_F5);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY(!s.w->AdvPanel1->isVisible());
        QVERIFY(!s.w->CAjuste->Active());
        QCOMPARE(QueryRows(*s.db(), "select AJCI_ID from AJUSTE_CIERRE"), QStringList{"900"});
    }

    // F2 with "Tarifas" open saves it first, with no error limit, and the
    // posting uses the saved factor.
    void postingSavesTheOpenPanel()
    {
        Session s;
        s.press(Qt::Key_F5);
        QVERIFY(s.w->CAjuste->Locate("AJCI_PORC", Fixed4::fromWhole(19)));
        s.w->CAjuste->Edit();
        s.w->CAjusteAJCI_FACTOR->setAsFixed(Fixed4::fromUnits(5000));
        s.press(Qt::Key_F2);
        QVERIFY(!s.w->isVisible());
        QCOMPARE(QueryValue(*s.db(), "select AJCI_FACTOR from AJUSTE_CIERRE where AJCI_PORC = 19"),
                 QStringLiteral("0.5000"));
        // 297500 * 0.5 posted for invoice 1004
        QCOMPARE(QueryValue(*s.db(), "select sum(MOCO_DEBITO) from MOVIMIENTO_CONTABLE where MOCO_NUMERO = 1004"),
                 QStringLiteral("148750.0000"));
    }

    // F7 shows every rule; a rule inserted in the grid gets identifier 0 and,
    // once saved, one of the database's own.
    void rulesPanel()
    {
        Session s;
        s.press(Qt::Key_F7);
        QVERIFY(s.w->AdvPanel2->isVisible());
        QCOMPARE(s.w->CAjusteAu->RecordCount(), 4);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->DBGridEh1));
        QTest::keyClick(s.w->DBGridEh1, Qt::Key_Insert);
        QCOMPARE(s.w->CAjusteAu->State(), TDataSetState::dsInsert);
        QCOMPARE(s.w->CAjusteAuAJCI_ID->AsInteger(), 0);
        s.w->CAjusteAuAJCI_FECINI->setAsDate(QDate(2027, 1, 1));
        s.w->CAjusteAuAJCI_PORC->setAsFixed(Fixed4::fromWhole(8));
        s.press(Qt::Key_F7);
        QVERIFY(!s.w->AdvPanel2->isVisible());
        const QString id = QueryValue(*s.db(), "select AJCI_ID from AJUSTE_CIERRE_AUTO where AJCI_PORC = 8");
        QVERIFY2(id.toInt() > 0, qPrintable(id));
    }

    // A rule typed into the rules grid as a user types it: each value and
    // Enter go into the next cell, the Enter after the last cell posts the
    // row, and F7 stores the rule with each value in its own column.
    void typingARuleWithEnter()
    {
        Session s;
        s.press(Qt::Key_F7);
        TDBGridEh *grid = s.w->DBGridEh1;
        s.press(Qt::Key_Insert);
        QCOMPARE(s.w->CAjusteAu->State(), TDataSetState::dsInsert);
        const QDate from(2027, 2, 1), to(2027, 2, 28);
        const QStringList values{ShortDateText(from), ShortDateText(to), "9", "0.5", "PV9"};
        for (int column = 0; column < values.size(); ++column) {
            QCOMPARE(grid->SelectedIndex(), column);
            s.type(values[column]);
            QVERIFY(grid->EditorMode());
            QCOMPARE(grid->InplaceEditor()->text(), values[column]);
            s.press(Qt::Key_Return);
        }
        QCOMPARE(s.w->CAjusteAu->State(), TDataSetState::dsBrowse);
        QVERIFY(TApplication::Instance()->ShownBoxes().isEmpty());
        s.press(Qt::Key_F7);
        QVERIFY(!s.w->AdvPanel2->isVisible());
        QCOMPARE(QueryRows(*s.db(), "select AJCI_FECINI, AJCI_FECFIN, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE_AUTO "
                                    "where AJCI_PORC = 9"),
                 QStringList{"2027-02-01|2027-02-28|0.5000|PV9"});
    }

    // The first rule typed into an empty rules grid, keyboard only: the Enter
    // after its last cell posts it and opens a new row, with the focus still
    // in the grid, where the second rule goes. No key takes the focus out
    // onto the fields that the panel covers: Shift+Tab at the first cell
    // stays, and Ctrl+Tab finds no control in sight but the other panel's
    // grid. Nothing typed reaches Usuario, Clave or Compañía, and F7 stores
    // both rules.
    void typingRulesIntoAnEmptyGrid()
    {
        Session s(false);
        s.press(Qt::Key_F7);
        QVERIFY(s.w->AdvPanel2->isVisible());
        QCOMPARE(s.w->CAjusteAu->RecordCount(), 0);
        TDBGridEh *grid = s.w->DBGridEh1;
        const auto focused = [] { return QApplication::focusWidget(); };
        QCOMPARE(focused(), static_cast<QWidget *>(grid));
        s.press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), static_cast<QWidget *>(grid));
        s.press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focused(), static_cast<QWidget *>(grid));
        s.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(focused(), static_cast<QWidget *>(grid));

        for (int rule = 1; rule <= 2; ++rule) {
            const QStringList values{ShortDateText(QDate(2027, rule, 1)), ShortDateText(QDate(2027, rule, 28)),
                                     QString::number(rule * 5), "0.5", "R" + QString::number(rule)};
            for (int column = 0; column < values.size(); ++column) {
                QCOMPARE(grid->SelectedIndex(), column);
                s.type(values[column]);
                if (rule == 2 && column == values.size() - 1)
                    break; // the second rule is stored as it is
                s.press(Qt::Key_Return);
                QCOMPARE(focused(), static_cast<QWidget *>(grid));
            }
        }
        // The first rule posted, the second being typed in the new row.
        QCOMPARE(s.w->CAjusteAu->RecordCount(), 2);
        QCOMPARE(s.w->CAjusteAu->RecNo(), 2);
        QCOMPARE(s.w->CAjusteAu->ChangeCount(), 1);
        QVERIFY(TApplication::Instance()->ShownBoxes().isEmpty());

        // With the rates panel shown as well, Ctrl+Tab goes between the two
        // grids where the one is in sight.
        s.press(Qt::Key_F5);
        QVERIFY(s.w->AdvPanel1->isVisible());
        QCOMPARE(focused(), static_cast<QWidget *>(s.w->DBGridEh2));
        s.press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focused(), static_cast<QWidget *>(grid));
        s.press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focused(), static_cast<QWidget *>(grid)); // the rates grid lies under this panel
        s.press(Qt::Key_F5);
        QVERIFY(!s.w->AdvPanel1->isVisible());

        QCOMPARE(s.w->Tusua->text(), QStringLiteral("SYSDBA"));
        QCOMPARE(s.w->TClave->text(), QStringLiteral("clave"));
        QCOMPARE(s.w->Cia->text(), QStringLiteral("0001"));
        QVERIFY(s.w->Teravon->Connected());
        s.press(Qt::Key_F7);
        QVERIFY(!s.w->AdvPanel2->isVisible());
        QVERIFY(TApplication::Instance()->ShownBoxes().isEmpty());
        QCOMPARE(QueryRows(*s.db(), "select AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO "
                                    "from AJUSTE_CIERRE_AUTO order by AJCI_PORC"),
                 QStringList({"2027-01-01|2027-01-28|5.0000|0.5000|R1", "2027-02-01|2027-02-28|10.0000|0.5000|R2"}));
    }

    // Ctrl+I and typing find a row by the start of the current column's text,
    // in both grids, without editing it.
    void incrementalSearchInTheGrids()
    {
        Session s;
        s.press(Qt::Key_F7);
        s.w->DBGridEh1->setSelectedIndex(4); // Pref.N/A
        s.press(Qt::Key_I, Qt::ControlModifier);
        QVERIFY(s.w->DBGridEh1->IncSearchActive());
        s.type("NÑ");
        QCOMPARE(s.w->CAjusteAuAJCI_PREFNO->AsString(), QStringLiteral("NÑ19"));
        QCOMPARE(s.w->CAjusteAu->State(), TDataSetState::dsBrowse);
        s.press(Qt::Key_F7);

        s.press(Qt::Key_F5);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->DBGridEh2));
        s.w->DBGridEh2->setSelectedIndex(2); // Porc
        s.press(Qt::Key_I, Qt::ControlModifier);
        s.type("16");
        QCOMPARE(s.w->CAjusteAJCI_PORC->AsFixed(), Fixed4::fromUnits(165000));
        QCOMPARE(s.w->CAjuste->State(), TDataSetState::dsBrowse);
        QCOMPARE(s.w->DBGridEh2->IncSearchText(), QStringLiteral("16"));
    }

    // Esc closes the window even while a cell is being edited; nothing is saved.
    void escapeWhileEditing()
    {
        Session s;
        s.press(Qt::Key_F7);
        QTest::keyClicks(s.w->DBGridEh1, "3");
        QCOMPARE(s.w->CAjusteAu->State(), TDataSetState::dsEdit);
        s.press(Qt::Key_Escape);
        QVERIFY(!s.w->isVisible());
        QCOMPARE(s.count("AJUSTE_CIERRE_AUTO"), QStringLiteral("4"));
    }

    void modifiersTurnCommandsOff_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::AltModifier);
    }
    void modifiersTurnCommandsOff()
    {
        QFETCH(int, modifier);
        Session s;
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F7, Qt::Key_Escape})
            s.press(key, Qt::KeyboardModifiers(modifier));
        QVERIFY(s.w->isVisible());
        QVERIFY(!s.w->AdvPanel1->isVisible());
        QVERIFY(!s.w->AdvPanel2->isVisible());
        QCOMPARE(s.count("MOVIMIENTO_CONTABLE"), QStringLiteral("0"));
    }

    // The range typed into Desde and Hasta as a person types it, keyboard
    // only, is the range F2 posts: the separator moves between the parts of
    // a date and never out of its picker, a four-digit year is taken whole,
    // Enter goes on to Hasta, and the calendar of Hasta drops down with F4,
    // picks with Enter and closes with Esc, leaving the window open.
    void typedRangeIsPosted()
    {
        Session s;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->EFecIni));
        const QDate from = QDate::currentDate().addDays(-40);
        const QDate to = QDate::currentDate().addDays(1);
        const QString server = s.w->Servidor->currentText();

        s.type(DateKeys(*s.w->EFecIni, from, true));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->EFecIni));
        QCOMPARE(s.w->EFecIni->Date(), from);
        s.press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->EFecFin));
        s.type(DateKeys(*s.w->EFecFin, to.addDays(-7), false));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->EFecFin));
        QCOMPARE(s.w->EFecFin->Date(), to.addDays(-7));

        s.press(Qt::Key_F4);
        QVERIFY(s.w->EFecFin->DroppedCalendar());
        s.press(Qt::Key_Down);
        s.press(Qt::Key_Return);
        QVERIFY(!s.w->EFecFin->DroppedCalendar());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->EFecFin));
        QCOMPARE(s.w->EFecFin->Date(), to);
        s.press(Qt::Key_F4);
        s.press(Qt::Key_Down);
        s.press(Qt::Key_Escape);
        QVERIFY(!s.w->EFecFin->DroppedCalendar());
        QVERIFY(s.w->isVisible());
        QCOMPARE(s.w->EFecFin->Date(), to);

        QCOMPARE(s.w->EFecIni->Date(), from);
        QCOMPARE(s.w->Servidor->currentText(), server);
        QCOMPARE(s.w->Tusua->text(), QStringLiteral("SYSDBA"));
        QCOMPARE(s.w->TClave->text(), QStringLiteral("clave"));
        QCOMPARE(s.w->Cia->text(), QStringLiteral("0001"));
        ModalBoxAnswerer answerer;
        s.press(Qt::Key_F2);
        QVERIFY(answerer.Boxes().isEmpty());
        QVERIFY(!s.w->isVisible());
        QCOMPARE(s.w->CRepArticulos->CommandText, "select * from contado_rosquel('" + from.toString(Qt::ISODate) +
                                                      "', '" + to.toString(Qt::ISODate) + "')");
        QVERIFY(s.count("MOVIMIENTO_CONTABLE").toInt() > 0);
    }

    // F5 with the focus in a filled company field: giving the grid the focus
    // leaves the field, which connects again after the panel was filled.
    void f5FromTheCompanyField()
    {
        Session s;
        s.w->EFecIni->setDate(QDate(2020, 3, 1));
        s.w->Cia->setFocus(Qt::OtherFocusReason);
        s.press(Qt::Key_F5);
        QVERIFY(s.w->AdvPanel1->isVisible());
        QCOMPARE(s.w->EFecIni->Date(), QDate::currentDate());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.w->EFecIni));
        QCOMPARE(s.w->CAjuste->RecordCount(), 4); // seeded for 1 March 2020, still shown
        QCOMPARE(s.w->CAjusteAJCI_FECINI->AsDate(), QDate(2020, 3, 1));
    }
};

QUENLITH_TEST_MAIN(TestPostingAndKeys)
#include "tst_posting_and_keys.moc"
