// The window's keyboard commands (F2 post, F5 adjustment table, F7 adjustment
// rules, Esc close) and the two adjustment panels they open and save.

#include "quenlithfrm.h"

#include "data/date_literal.h"
#include "ui/adv_panel.h"
#include "ui/grid/data_grid.h"

namespace quenlith {

namespace {
// Key is compared to these codes exactly as the key preview hands them over.
constexpr int kF2 = 113, kF5 = 116, kF7 = 118, kEsc = 27;
// One unit is one ten-thousandth, so 8000 units give 0.8.
const Fixed4 kInitialFactor = Fixed4::fromUnits(8000); // 0.8
} // namespace

void Tfquenlith::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // A key pressed with Shift, Ctrl or Alt held is ignored, so Shift+F5 does nothing.
    if (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    if (Key == kF2) {
        if (AdvPanel1->isVisible()) {
            // The panel is hidden before SpeedButton3Click runs, so the visibility check there is
            // false and the changes are applied only once.
            AdvPanel1->setVisible(false);
            CAjuste->ApplyUpdates(-1);
        }
        SpeedButton3Click();
    }
    // F5 toggles the panel: when it is hidden, the start date is seeded and the panel shown; when
    // it is shown, its changes are saved and the panel closed.
    if (Key == kF5) {
        if (AdvPanel1->isVisible())
            savePanel(AdvPanel1, CAjuste);
        else
            seedAdjustments();
    }
    if (Key == kF7) {
        if (AdvPanel2->isVisible()) {
            savePanel(AdvPanel2, CAjusteAu);
        } else {
            // Unlike F5, F7 opens the rules as stored, without seeding.
            CAjusteAu->Open();
            showPanel(AdvPanel2, CAjusteAu, DBGridEh1);
        }
    }
    if (Key == kEsc)
        SpeedButton2Click();
}

void Tfquenlith::deleteDayAdjustments()
{
    // The filter keeps only rows whose AJCI_FECINI equals the start date, so only that day's rows
    // are deleted; the deletions stay pending until the panel is saved.
    CAjuste->setFilter(QStringLiteral("AJCI_FECINI = ") + DateLiteral(EFecIni->Date()));
    CAjuste->setFiltered(true);
    CAjuste->Open();
    // Each Delete removes the current row, so the loop ends when the filter keeps no rows.
    while (!CAjuste->Eof())
        CAjuste->Delete();
}

void Tfquenlith::seedAdjustments()
{
    deleteDayAdjustments();
    CTarifas->Close(); // the rates are read afresh at every seeding
    CTarifas->Open();
    while (!CTarifas->Eof()) {
        const Fixed4 rate = CTarifas->Fields(0)->AsFixed(); // a missing rate reads as 0
        // After the day's rows are deleted, Locate can only find rows posted earlier in this same
        // loop, because inserted rows carry the start date that the filter keeps.
        if (CAjuste->Locate(QStringLiteral("AJCI_PORC"), rate)) {
            CAjuste->Edit();
            CAjusteAJCI_FACTOR->setAsFixed(kInitialFactor);
            CAjuste->Post();
        } else {
            // For example, with rates 10 and 21, two rows are posted, each with the two dates from
            // the date edits, its rate in AJCI_PORC and 0.8 in AJCI_FACTOR.
            CAjuste->Insert();
            CAjusteAJCI_ID->setAsInteger(0);
            CAjusteAJCI_FECINI->setAsDate(EFecIni->Date());
            CAjusteAJCI_FECFIN->setAsDate(EFecFin->Date());
            CAjusteAJCI_PORC->setAsFixed(CTarifas->Fields(0)->AsFixed());
            CAjusteAJCI_FACTOR->setAsFixed(kInitialFactor);
            CAjuste->Post();
        }
        CTarifas->Next();
    }
    showPanel(AdvPanel1, CAjuste, DBGridEh2);
}

void Tfquenlith::showPanel(TAdvPanel *panel, TClientDataSet *data, QWidget *grid)
{
    panel->setVisible(true);
    grid->setFocus(Qt::OtherFocusReason);
    // The grid takes focus so typing edits it at once, and Last makes the final row current.
    data->Last();
}

void Tfquenlith::savePanel(TAdvPanel *panel, TClientDataSet *data)
{
    // Updates are applied before Close, because closing the client drops whatever is still
    // pending; closing also makes the next opening read the table afresh.
    data->ApplyUpdates(0);
    panel->setVisible(false);
    data->Close();
}

void Tfquenlith::CAjusteAuAfterInsert(TClientDataSet *) { CAjusteAuAJCI_ID->setAsInteger(0); }

void Tfquenlith::CAjusteAfterInsert(TClientDataSet *) { CAjusteAJCI_ID->setAsInteger(0); }

} // namespace quenlith
