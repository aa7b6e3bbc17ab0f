// Finding rows in the grid: the incremental search (Ctrl+I, then typing)
// and the find dialog (Ctrl+F), both in the current column; typing without
// them edits as always. And reading a date written in the regional order.

#include "grid_window.h"

#include "os/regional_formats.h"
#include "support/ui/test_main.h"
#include "ui/grid/cell_editors.h"
#include "ui/grid/find_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

namespace {

const QDate kDay(2026, 12, 14);
const QDate kEnd(2026, 12, 31);
constexpr int kPrefNo = 4;

// Prefixes AB12, AC, BX, none, ab99, in this order.
QStringList PrefixRows()
{
    return {AdjustmentRow(1, kDay, kEnd, "0", "0.8", "AB12"), AdjustmentRow(2, kDay, kEnd, "5", "0.8", "AC"),
            AdjustmentRow(3, kDay, kEnd.addDays(-1), "16.5", "0.75", "BX"), AdjustmentRow(4, kDay, kEnd, "19", "0.8"),
            AdjustmentRow(5, kDay, kEnd, "10", "0.5", "ab99")};
}

TApplication &App() { return *TApplication::Instance(); }

} // namespace

class GridSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitRegionalFormats(); }

    // Ctrl+I starts the search; each typed character looks, from the current
    // row on, for a row whose shown text starts with what was typed (case
    // ignored); a character that finds nothing is refused with a beep;
    // Backspace takes one back; Esc ends the search; typing then edits.
    void incrementalSearch()
    {
        GridWindow w(PrefixRows());
        w.grid->setSelectedIndex(kPrefNo);
        Press(Qt::Key_I, Qt::ControlModifier);
        QVERIFY(w.grid->IncSearchActive());
        QVERIFY(w.grid->IncSearchBar()->isVisible());

        Type("a");
        QCOMPARE(w.data()->RecNo(), 1);
        Type("c");
        QCOMPARE(w.grid->IncSearchText(), QStringLiteral("ac"));
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(w.currentCell(), QPoint(1, kPrefNo));
        QVERIFY(w.grid->IncSearchBar()->text().endsWith(QStringLiteral("ac")));

        App().ClearBeepCount();
        Type("x");
        QCOMPARE(App().BeepCount(), 1);
        QCOMPARE(w.grid->IncSearchText(), QStringLiteral("ac"));
        QCOMPARE(w.data()->RecNo(), 2);

        Press(Qt::Key_Backspace);
        QCOMPARE(w.grid->IncSearchText(), QStringLiteral("a"));
        Type("b9");
        QCOMPARE(w.data()->RecNo(), 5); // "ab99": the first from the current row on
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);

        Press(Qt::Key_Escape);
        QVERIFY(!w.grid->IncSearchActive());
        QVERIFY(!w.grid->IncSearchBar()->isVisible());

        // Typing edits again.
        Type("Z");
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.grid->InplaceEditor()->text(), QStringLiteral("Z"));
        QCOMPARE(w.data()->State(), TDataSetState::dsEdit);
    }

    // A character beyond the Basic Multilingual Plane is typed into the
    // search whole, Backspace takes a whole one back, and typed without the
    // search it opens the editor as any other does.
    void incrementalSearchBeyondThePlane()
    {
        const QString face = QString::fromUcs4(U"\U0001F600");
        const QString cat = QString::fromUcs4(U"\U0001F431");
        GridWindow w({AdjustmentRow(1, kDay, kEnd, "0", "0.8", "AB"),
                      AdjustmentRow(2, kDay, kEnd, "5", "0.8", face + cat),
                      AdjustmentRow(3, kDay, kEnd, "19", "0.8", face + face)});
        w.grid->setSelectedIndex(kPrefNo);
        Press(Qt::Key_I, Qt::ControlModifier);
        Type(face);
        QCOMPARE(w.grid->IncSearchText(), face);
        QCOMPARE(w.data()->RecNo(), 2);
        Type(face);
        QCOMPARE(w.grid->IncSearchText(), face + face);
        QCOMPARE(w.data()->RecNo(), 3);

        Press(Qt::Key_Backspace);
        QCOMPARE(w.grid->IncSearchText(), face);
        QCOMPARE(w.grid->IncSearchBar()->text(), QStringLiteral("Search: ") + face);
        Type(cat);
        QCOMPARE(w.grid->IncSearchText(), face + cat);
        QCOMPARE(w.data()->RecNo(), 2); // from row 3 on, wrapped around

        Press(Qt::Key_Escape);
        QVERIFY(!w.grid->IncSearchActive());
        Type(cat);
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.grid->InplaceEditor()->text(), cat);
    }

    // The search wraps around to the rows before the current one, and ends
    // on any key that does not type, on a click and when the focus leaves.
    void incrementalSearchWrapsAndEnds()
    {
        GridWindow w(PrefixRows());
        w.grid->setSelectedIndex(kPrefNo);
        w.data()->setRecNo(4);
        Press(Qt::Key_I, Qt::ControlModifier);
        Type("b");
        QCOMPARE(w.data()->RecNo(), 3); // "BX": from row 4 on, wrapped past the end
        Press(Qt::Key_Down);
        QVERIFY(!w.grid->IncSearchActive());
        QCOMPARE(w.data()->RecNo(), 4); // the key did what it always does

        Press(Qt::Key_I, Qt::ControlModifier);
        w.clickCell(0, 0);
        QVERIFY(!w.grid->IncSearchActive());

        Press(Qt::Key_I, Qt::ControlModifier);
        w.after->setFocus();
        QVERIFY(!w.grid->IncSearchActive());
        QVERIFY(!w.grid->IncSearchBar()->isVisible());

        // In a date column, by the text as shown.
        w.grid->setFocus();
        w.grid->setSelectedIndex(1);
        Press(Qt::Key_Home, Qt::ControlModifier);
        Press(Qt::Key_I, Qt::ControlModifier);
        Type(ShortDateText(kEnd.addDays(-1)));
        QCOMPARE(w.data()->RecNo(), 3);
    }

    // Ctrl+F opens the find dialog; "Find next" looks from the row after the
    // current one for a text anywhere in the current column's shown text,
    // wrapping around, and says so when nothing matches.
    void findDialog()
    {
        GridWindow w(PrefixRows());
        w.grid->setSelectedIndex(kPrefNo);
        Press(Qt::Key_F, Qt::ControlModifier);
        GridFindDialog *dialog = w.grid->FindDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(dialog->TextBox()));

        Type("99");
        Press(Qt::Key_Return);
        QCOMPARE(w.data()->RecNo(), 5);
        QVERIFY(dialog->isVisible());

        // "b" is in AB12, BX and ab99: from row 5 the next ones wrap around.
        dialog->TextBox()->clear();
        Type("b");
        const QList<int> expected{1, 3, 5, 1};
        for (const int recNo : expected) {
            QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
            QCOMPARE(w.data()->RecNo(), recNo);
        }
        QCOMPARE(w.currentCell(), QPoint(0, kPrefNo));

        App().ClearBeepCount();
        dialog->TextBox()->clear();
        QTest::mouseClick(dialog->TextBox(), Qt::LeftButton);
        Type("zz");
        Press(Qt::Key_Return);
        QCOMPARE(dialog->Status(), QStringLiteral("Text not found."));
        QCOMPARE(App().BeepCount(), 1);
        QCOMPARE(w.data()->RecNo(), 1);

        // A row being edited is posted when the search moves off it.
        dialog->close();
        w.window.activateWindow();
        w.waitActive();
        w.grid->setFocus();
        Type("Q");
        QCOMPARE(w.data()->State(), TDataSetState::dsEdit);
        Press(Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(dialog->TextBox()));
        QCOMPARE(w.data()->State(), TDataSetState::dsEdit); // opening the dialog leaves the row alone
        QVERIFY(w.grid->EditorMode());
        dialog->TextBox()->setText(QStringLiteral("BX"));
        Press(Qt::Key_Return);
        QCOMPARE(w.data()->RecNo(), 3);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QCOMPARE(VariantDebugText(w.data()->viewValue(0, w.path->prefNo->Index())), QStringLiteral("Q"));
    }

    // Day, month and year in the order of the regional format; short years
    // fall within fifty years of today.
    void datesInRegionalOrder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");

        QTest::newRow("month first, short year") << "MM/dd/yy" << "12/14/26" << QDate(2026, 12, 14);
        QTest::newRow("day first") << "dd/MM/yyyy" << "14/12/2026" << QDate(2026, 12, 14);
        QTest::newRow("day first, single digits") << "dd/MM/yyyy" << "5/1/2027" << QDate(2027, 1, 5);
        QTest::newRow("dots") << "dd.MM.yyyy" << "05.01.27" << QDate(2027, 1, 5);
        QTest::newRow("ISO") << "yyyy-MM-dd" << "2026-12-14" << QDate(2026, 12, 14);
        QTest::newRow("short year, last century") << "dd/MM/yy" << "01/02/80" << QDate(1980, 2, 1);
        QTest::newRow("no year: this year") << "dd/MM/yyyy" << "3/4" << QDate(2026, 4, 3);
        QTest::newRow("other separators") << "dd/MM/yyyy" << " 14-12-2026 " << QDate(2026, 12, 14);
        QTest::newRow("no such day") << "dd/MM/yyyy" << "31/02/2026" << QDate();
        QTest::newRow("month out of range") << "MM/dd/yy" << "13/01/26" << QDate();
        QTest::newRow("letters") << "dd/MM/yyyy" << "1a/12/2026" << QDate();
        QTest::newRow("too many parts") << "dd/MM/yyyy" << "1/2/3/4" << QDate();
        QTest::newRow("one part") << "dd/MM/yyyy" << "14122026" << QDate();
        QTest::newRow("empty") << "dd/MM/yyyy" << "" << QDate();
    }

    void datesInRegionalOrder()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto read = ParseDateText(text, format, QDate(2026, 6, 1));
        QCOMPARE(read.has_value(), date.isValid());
        if (read)
            QCOMPARE(*read, date);
    }
};

QUENLITH_TEST_MAIN(GridSearchTest)
#include "tst_grid_search.moc"
