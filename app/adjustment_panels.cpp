// The two adjustment panels of the form, hidden at start: "Tarifas" over the
// adjustment table and "Tarifas previstas" over the adjustment rules, each a
// grid of five columns above a navigator. The navigators show no edit, post or
// refresh button: typing edits, moving or saving posts.

#include "quenlithfrm.h"

#include "ui/adv_panel.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/db_navigator.h"

namespace quenlith {

namespace {

struct ColumnWidths {
    int fecIni, fecFin, porc, factor, prefNo;
};

void AddColumns(TDBGridEh *grid, const ColumnWidths &w)
{
    grid->addColumn(QStringLiteral("AJCI_FECINI"), w.fecIni);
    grid->addColumn(QStringLiteral("AJCI_FECFIN"), w.fecFin);
    grid->addColumn(QStringLiteral("AJCI_PORC"), w.porc);
    grid->addColumn(QStringLiteral("AJCI_FACTOR"), w.factor);
    grid->addColumn(QStringLiteral("AJCI_PREFNO"), w.prefNo);
}

// The grid fills the panel's client area above the navigator.
void PlaceInPanel(TAdvPanel *panel, TDBGridEh *grid, TDBNavigator *navigator)
{
    panel->SetClientControl(grid);
    panel->AddBottomControl(navigator, 18);
}

} // namespace

void Tfquenlith::setUpAdjustmentPanels()
{
    AddColumns(DBGridEh2, {75, 75, 40, 50, 40});
    PlaceInPanel(AdvPanel1, DBGridEh2, DBNavigator1);
    AddColumns(DBGridEh1, {75, 75, 38, 50, 46});
    PlaceInPanel(AdvPanel2, DBGridEh1, DBNavigator2);
}

void Tfquenlith::bindAdjustmentPanels()
{
    DBGridEh2->setDataSource(DAjuste);
    DBNavigator1->setDataSource(DAjuste);
    DBGridEh1->setDataSource(DAjusteau);
    DBNavigator2->setDataSource(DAjusteau);
}

} // namespace quenlith
