// A grid over 10,000 rows read in packets of 1000: it reads the values of
// the rows it shows and no others, moving past the rows held fetches the next
// packet, and the current row stays in sight.

#include "grid_window.h"

#include "support/ui/test_main.h"
#include "ui/grid/grid_model.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace quenlith;
using namespace quenlith::test;

namespace {

constexpr int kRows = 10000;
constexpr int kPorc = 2;

int VisibleRows(const TDBGridEh *grid)
{
    return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
}

// The rows read by painting the grid once more.
QList<int> RowsReadByPainting(TDBGridEh *grid)
{
    grid->ClearRowsRead();
    grid->viewport()->repaint();
    QList<int> rows = grid->RowsRead().values();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CurrentRowInSight(const TDBGridEh *grid)
{
    return grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()));
}

} // namespace

class GridLargeTest : public QObject {
    Q_OBJECT

private slots:
    void tenThousandRows()
    {
        GridWindow w({}, false);
        w.connection->ExecuteDirect(QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into AJUSTE_CIERRE values (:i, '2026-12-14', '2026-12-31', :i, 0.8, null); "
            "i = i + 1; end end")
                                        .arg(kRows));
        w.data()->PacketRecords = 1000;
        w.data()->Open();
        auto *model = qobject_cast<GridModel *>(w.grid->model());
        const int shown = VisibleRows(w.grid);
        QVERIFY(shown > 3 && shown < 30);

        // Opening shows the first rows and reads no more than them.
        QCOMPARE(w.data()->RecordCount(), 1000);
        QCOMPARE(model->rowCount(), 1000);
        QList<int> read = RowsReadByPainting(w.grid);
        QVERIFY(!read.isEmpty());
        QCOMPARE(read.first(), 0);
        QVERIFY2(read.last() < shown, qPrintable(QString::number(read.last())));
        QCOMPARE(model->displayText(0, kPorc), QStringLiteral("1"));

        // Page Down moves a page at a time and scrolls along.
        Press(Qt::Key_PageDown);
        const int page = w.data()->RecNo() - 1;
        QVERIFY(page >= 1 && page < shown);
        QVERIFY(CurrentRowInSight(w.grid));

        // Down past the rows held fetches the next packet.
        w.data()->setRecNo(998);
        for (int i = 0; i < 5; ++i)
            Press(Qt::Key_Down);
        QCOMPARE(w.data()->RecNo(), 1003);
        QCOMPARE(w.data()->RecordCount(), 2000);
        QCOMPARE(model->rowCount(), 2000);
        QCOMPARE(w.currentCell(), QPoint(1002, 0));
        QVERIFY(CurrentRowInSight(w.grid));
        read = RowsReadByPainting(w.grid);
        QVERIFY(read.first() > 1002 - shown && read.last() < 1002 + shown);
        QCOMPARE(model->displayText(1002, kPorc), QStringLiteral("1003"));

        // Ctrl+End goes to the last row: every row is fetched, only the last
        // ones are read.
        Press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.data()->RecNo(), kRows);
        QCOMPARE(w.data()->RecordCount(), kRows);
        QCOMPARE(model->rowCount(), kRows);
        QVERIFY(CurrentRowInSight(w.grid));
        QVERIFY(w.grid->verticalScrollBar()->value() > kRows - 2 * shown);
        read = RowsReadByPainting(w.grid);
        QVERIFY(read.first() > kRows - 1 - shown);
        QCOMPARE(read.last(), kRows - 1);

        // Moving back, by keys and by a click.
        Press(Qt::Key_PageUp);
        QCOMPARE(w.data()->RecNo(), kRows - page);
        QVERIFY(CurrentRowInSight(w.grid));
        const int top = w.grid->rowAt(0);
        w.clickCell(top, kPorc);
        QCOMPARE(w.data()->RecNo(), top + 1);
        QCOMPARE(w.grid->SelectedIndex(), kPorc);

        // A change far down is posted like any other.
        Type("7");
        Press(Qt::Key_Up);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QCOMPARE(model->displayText(top, kPorc), QStringLiteral("7"));

        Press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w.data()->RecNo(), 1);
        QCOMPARE(w.grid->verticalScrollBar()->value(), 0);
        read = RowsReadByPainting(w.grid);
        QVERIFY(read.last() < shown);
    }

    // The rows of a day deleted one by one while the grid's panel is hidden,
    // as a seeding does: the hidden grid lays no rows out for them, and shows
    // what is left, at the dataset's current row, once shown.
    void changesWhileHidden()
    {
        GridWindow w({}, false);
        w.connection->ExecuteDirect(QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= 3000) do begin "
            "insert into AJUSTE_CIERRE values (:i, iif(:i <= 2500, '2026-12-14', '2026-12-13'), '2026-12-31', "
            ":i, 0.8, null); i = i + 1; end end"));
        auto *model = qobject_cast<GridModel *>(w.grid->model());
        w.grid->hide();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        w.data()->setFilter(QStringLiteral("AJCI_FECINI = '2026-12-14'"));
        w.data()->setFiltered(true);
        w.data()->Open();
        while (!w.data()->Eof())
            w.data()->Delete();
        w.data()->setFiltered(false);
        w.data()->Locate(QStringLiteral("AJCI_ID"), std::int64_t{2900});
        QCOMPARE(resets.count(), 0);

        w.grid->show();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->rowCount(), 500);
        QCOMPARE(w.currentCell(), QPoint(399, 0));
        QVERIFY(CurrentRowInSight(w.grid));
        QCOMPARE(model->displayText(399, kPorc), QStringLiteral("2900"));
        QCOMPARE(model->displayText(0, kPorc), QStringLiteral("2501"));

        // Shown, it follows every change again.
        w.data()->Delete();
        QCOMPARE(model->rowCount(), 499);
        QCOMPARE(w.currentCell(), QPoint(399, 0));
        QCOMPARE(model->displayText(399, kPorc), QStringLiteral("2901"));
    }
};

QUENLITH_TEST_MAIN(GridLargeTest)
#include "tst_grid_large.moc"
