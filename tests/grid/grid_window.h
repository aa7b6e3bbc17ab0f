#pragma once
// A window for the grid tests: an edit box, the "Tarifas" grid and its
// navigator, and another edit box, over the closing-adjustment path of a
// fresh company database; with helpers that press keys in whatever control
// has the focus, as a user's keyboard does.

#include "adjustment_path.h"
#include "company_fixture.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/db_navigator.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace quenlith::test {

// Rows for AJUSTE_CIERRE: (id, start, end, rate, factor, prefix or null).
QString AdjustmentRow(int id, const QDate &from, const QDate &to, const QString &rate, const QString &factor,
                      const QString &prefix = {});

// Sets a grid and its navigator up as the "Tarifas" panel has them: Enter as
// Tab, incremental search, the five columns, and the seven buttons.
void SetUpTarifas(TDBGridEh *grid, TDBNavigator *navigator, TDataSource *source);

struct GridWindow {
    // Inserts the rows into AJUSTE_CIERRE, opens the dataset and shows the
    // window with the grid focused on the first row.
    explicit GridWindow(const QStringList &rows = {}, bool open = true);
    ~GridWindow();

    CompanyFixture company;
    std::unique_ptr<TSQLConnection> connection;
    std::unique_ptr<AdjustmentPath> path;
    TDataSource *source;
    QWidget window;
    QLineEdit *before;
    TDBGridEh *grid;
    TDBNavigator *navigator;
    QLineEdit *after;

    TClientDataSet *data() const { return path->data; }
    // Waits until the window is active again after a box closed, so that
    // keys reach its focused control.
    void waitActive();
    // Gives new rows AJCI_ID 0, as the rules panel does, so that they can be posted.
    void giveNewRowsAnId();

    // The cell the grid shows as current: (row, column) of the model.
    QPoint currentCell() const;
    // The centre of a cell, in viewport coordinates.
    QPoint cellCentre(int row, int column) const;
    void clickCell(int row, int column);
    void doubleClickCell(int row, int column);
};

// Keys go to the focused control, as the keyboard's do: Type presses one key
// for each character.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(const QString &text);
QWidget *Focused();

} // namespace quenlith::test
