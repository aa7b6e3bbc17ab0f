// The test window of the grid tests and its key and mouse helpers.

#include "grid_window.h"

#include "sql_helpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

namespace quenlith::test {

// Adds Enter-as-Tab and incremental search to whatever options the grid already has. The widths
// given show up as the horizontal header's section sizes: 75, 75, 40, 50 and 40.
void SetUpTarifas(TDBGridEh *grid, TDBNavigator *navigator, TDataSource *source)
{
    grid->setOptionsEh(grid->OptionsEh() | dghEnterAsTab | dghIncSearch);
    grid->addColumn(QStringLiteral("AJCI_FECINI"), 75);
    grid->addColumn(QStringLiteral("AJCI_FECFIN"), 75);
    grid->addColumn(QStringLiteral("AJCI_PORC"), 40);
    grid->addColumn(QStringLiteral("AJCI_FACTOR"), 50);
    grid->addColumn(QStringLiteral("AJCI_PREFNO"), 40);
    grid->setDataSource(source);
    navigator->setVisibleButtons(nbbFirst | nbbPrior | nbbNext | nbbLast | nbbInsert | nbbDelete | nbbCancel);
    navigator->setDataSource(source);
}

// Dates go in as quoted yyyy-MM-dd text, and rate and factor go in unquoted, so these must be
// numeric literals. A null prefix, the default, becomes SQL null, while an empty non-null one
// becomes ''.
QString AdjustmentRow(int id, const QDate &from, const QDate &to, const QString &rate, const QString &factor,
                      const QString &prefix)
{
    // After .arg(id) fills %1, the five-string .arg fills %2 to %6 in order. For example, (1,
    // from, to, "0", "0.8") gives values (1, 'from', 'to', 0, 0.8, null).
    return QStringLiteral("insert into AJUSTE_CIERRE values (%1, '%2', '%3', %4, %5, %6)")
        .arg(id)
        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate), rate, factor,
             prefix.isNull() ? QStringLiteral("null") : u'\'' + prefix + u'\'');
}

// company is declared before connection, so it is built first and the initializer can use it. Rows
// are inserted before the path is made over the connection. With open false, the caller can place
// the widgets, as in a panel, before calling Open.
GridWindow::GridWindow(const QStringList &rows, bool open) : connection(company.connect())
{
    if (!rows.isEmpty())
        ExecSql(*connection, rows);
    path = std::make_unique<AdjustmentPath>(*connection);
    source = new TDataSource(&path->owner);
    source->setObjectName(QStringLiteral("DAjuste"));
    source->setDataSet(path->data);

    window.resize(360, 260);
    auto *layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("before"));
    grid = new TDBGridEh(&window);
    // Tests compare Focused()->objectName() against "DBGridEh2", "before" and "after".
    grid->setObjectName(QStringLiteral("DBGridEh2"));
    navigator = new TDBNavigator(&window);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    after = new QLineEdit(&window);
    after->setObjectName(QStringLiteral("after"));
    layout->addWidget(before);
    // Stretch 1 gives the grid the window's spare height.
    layout->addWidget(grid, 1);
    layout->addWidget(navigator);
    layout->addWidget(after);
    navigator->setFixedHeight(18);

    SetUpTarifas(grid, navigator, source);

    if (open)
        path->data->Open();
    window.show();
    window.activateWindow();
    // A window that never becomes active only logs a warning, so the test still runs.
    if (!QTest::qWaitForWindowActive(&window, 30000))
        qWarning("the grid window did not become active");
    // Focus goes to the grid after showing, so keys sent through Focused() reach it.
    grid->setFocus();
}

GridWindow::~GridWindow() = default;

void GridWindow::waitActive()
{
    if (!QTest::qWaitForWindowActive(&window, 30000))
        qWarning("the grid window did not become active again");
}

// Replaces any AfterInsert hook already set. The value it writes marks a new row as changed, so
// leaving the row posts it rather than dropping it.
void GridWindow::giveNewRowsAnId()
{
    path->data->AfterInsert = [this](TClientDataSet *) { path->id->setAsInteger(0); };
}

// x holds the row and y the column, not pixel positions. The result is (-1, -1) when the grid has
// no current index, as after the dataset closes.
QPoint GridWindow::currentCell() const
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? QPoint(index.row(), index.column()) : QPoint(-1, -1);
}

QPoint GridWindow::cellCentre(int row, int column) const
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// The click goes to the viewport, where the view receives its mouse events.
void GridWindow::clickCell(int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(row, column));
}

void GridWindow::doubleClickCell(int row, int column)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(row, column));
}

// Null when no widget of the application has the focus.
QWidget *Focused() { return QApplication::focusWidget(); }

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
}

void Type(const QString &text)
{
    // toUcs4 joins a surrogate pair into one code point, so a character beyond the Basic
    // Multilingual Plane takes one key press.
    for (const char32_t c : text.toUcs4()) {
        // Characters up to 0xFF go through keyClick's char overload, which sends both the key and
        // its text.
        if (c <= 0xFF) {
            QTest::keyClick(Focused(), static_cast<char>(c));
            continue;
        }
        // Any other character comes as the X keyboard sends it: one key, the
        // character's upper case, whose text is the character (a character
        // beyond the Basic Multilingual Plane: both halves of its pair at once).
        QTest::sendKeyEvent(QTest::Click, Focused(), static_cast<Qt::Key>(QChar::toUpper(c)), QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

} // namespace quenlith::test
