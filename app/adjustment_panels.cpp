// The two adjustment panels, hidden at start: "Tarifas" over the adjustment
// table and "Tarifas previstas" over the adjustment rules, each a grid of five
// columns above a navigator.

#include "quenlithfrm.h"

#include "ui/adv_panel.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/db_navigator.h"

namespace quenlith {

namespace {

struct ColumnWidths {
    int fecIni, fecFin, porc, factor, prefNo;
};

TAdvPanel *makePanel(QWidget *window, const char *name, const QString &caption, QPoint at)
{
    auto *panel = new TAdvPanel(window);
    panel->setObjectName(QLatin1String(name));
    panel->setCaption(caption);
    panel->setGeometry(QRect(at, QSize(305, 169)));
    panel->setVisible(false);
    return panel;
}

TDBGridEh *makeGrid(TAdvPanel *panel, const char *name, const ColumnWidths &w)
{
    auto *grid = new TDBGridEh(panel);
    grid->setObjectName(QLatin1String(name));
    // The grid's defaults, and Enter moving to the next cell as Tab does and
    // the incremental search in the current column.
    grid->setOptions(kDefaultGridOptions);
    grid->setOptionsEh(kDefaultGridOptionsEh | dghEnterAsTab | dghIncSearch);
    grid->addColumn(QStringLiteral("AJCI_FECINI"), w.fecIni);
    grid->addColumn(QStringLiteral("AJCI_FECFIN"), w.fecFin);
    grid->addColumn(QStringLiteral("AJCI_PORC"), w.porc);
    grid->addColumn(QStringLiteral("AJCI_FACTOR"), w.factor);
    grid->addColumn(QStringLiteral("AJCI_PREFNO"), w.prefNo);
    panel->SetClientControl(grid);
    return grid;
}

TDBNavigator *makeNavigator(TAdvPanel *panel, const char *name)
{
    auto *navigator = new TDBNavigator(panel);
    navigator->setObjectName(QLatin1String(name));
    // No edit, post or refresh button: typing edits, moving or saving posts.
    navigator->setVisibleButtons(nbbFirst | nbbPrior | nbbNext | nbbLast | nbbInsert | nbbDelete | nbbCancel);
    panel->AddBottomControl(navigator, 18);
    return navigator;
}

} // namespace

void Tfquenlith::setUpAdjustmentPanels()
{
    AdvPanel1 = makePanel(this, "AdvPanel1", QStringLiteral("Tarifas"), {8, 16});
    DBGridEh2 = makeGrid(AdvPanel1, "DBGridEh2", {75, 75, 40, 50, 40});
    DBNavigator1 = makeNavigator(AdvPanel1, "DBNavigator1");
    AdvPanel2 = makePanel(this, "AdvPanel2", QStringLiteral("Tarifas previstas"), {32, 24});
    DBGridEh1 = makeGrid(AdvPanel2, "DBGridEh1", {75, 75, 38, 50, 46});
    DBNavigator2 = makeNavigator(AdvPanel2, "DBNavigator2");
    // Each later panel lies over the earlier ones.
    Panel5->raise();
    AdvPanel1->raise();
    AdvPanel2->raise();
    setTabOrder(EFecFin, DBGridEh2);
    setTabOrder(DBGridEh2, DBGridEh1);
}

void Tfquenlith::bindAdjustmentPanels()
{
    DBGridEh2->setDataSource(DAjuste);
    DBNavigator1->setDataSource(DAjuste);
    DBGridEh1->setDataSource(DAjusteau);
    DBNavigator2->setDataSource(DAjusteau);
}

} // namespace quenlith
