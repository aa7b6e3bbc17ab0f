// The unattended run: at the window's first activation, with four parameters,
// connect, replace the start date's adjustment rows by copies of the covering
// rules, save them, and post.

#include "quenlithfrm.h"

#include "data/date_literal.h"
#include "os/command_line.h"


namespace quenlith {

namespace {

// The query that finds the rule covering a rate on a day: the latest start first.
// The rate goes in as an SQL number (a full stop before any decimals) whatever
// the region writes.
QString CoveringRuleQuery(const QDate &day, Fixed4 rate)
{
    return QStringLiteral("SELECT AJCI_ID FROM AJUSTE_CIERRE_AUTO WHERE AJCI_FECINI <= ") + DateLiteral(day) +
           QStringLiteral(" AND AJCI_FECFIN >= ") + DateLiteral(day) + QStringLiteral(" AND AJCI_PORC = ") +
           FixedToSqlNumber(rate) + QStringLiteral(" ORDER BY AJCI_FECINI DESC");
}

} // namespace

void Tfquenlith::FormActivate()
{
    if (!PrimeraActivacion)
        return;
    PrimeraActivacion = false;
    const CommandLine parametros(arguments);
    if (parametros.ParamStr(4).isEmpty())
        return;

    // A server that is not in the list is taken as it was given.
    const QString servidor = parametros.ParamStr(1);
    int entrada = Servidor->findText(servidor, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entrada < 0) {
        Servidor->addItem(servidor);
        entrada = Servidor->count() - 1;
    }
    Servidor->setCurrentIndex(entrada);
    Tusua->setText(parametros.ParamStr(2));
    TClave->setText(parametros.ParamStr(3));
    Cia->setText(parametros.ParamStr(4));
    CiaExit();

    deleteDayAdjustments();
    CTarifas->Open();
    CAjusteAu->Open();
    while (!CTarifas->Eof()) {
        // A missing rate has no covering rule: it gets no row.
        if (!CTarifas->Fields(0)->IsNull()) {
            Cborrar->Close();
            Cborrar->CommandText = CoveringRuleQuery(EFecIni->Date(), CTarifas->Fields(0)->AsFixed());
            Cborrar->Open();
            const QString regla = Cborrar->Fields(0)->AsString();
            if (!regla.isEmpty() && CAjusteAu->Locate(QStringLiteral("AJCI_ID"), Cborrar->Fields(0)->Value())) {
                CAjuste->Insert();
                CAjusteAJCI_ID->setAsInteger(0);
                CAjusteAJCI_FECINI->setAsDate(EFecIni->Date());
                CAjusteAJCI_FECFIN->setAsDate(EFecFin->Date());
                CAjusteAJCI_PORC->setAsFixed(CAjusteAuAJCI_PORC->AsFixed());
                CAjusteAJCI_FACTOR->setAsFixed(CAjusteAuAJCI_FACTOR->AsFixed());
                CAjusteAJCI_PREFNO->setAsString(CAjusteAuAJCI_PREFNO->AsString());
                CAjuste->Post();
            }
        }
        CTarifas->Next();
    }
    CAjuste->ApplyUpdates(0);
    SpeedButton3Click();
}

} // namespace quenlith
