// The window's database connection and its five data paths, built in one place
// from the program's table of data settings, in the order the window owns them.

#include "data_settings.h"
#include "installation_settings.h"
#include "quenlithfrm.h"

namespace quenlith {

// Teravon is created first because every query and table below is attached to it; the environment
// settings apply until CiaExit points it at the chosen server and company.
void Tfquenlith::setUpDataComponents()
{
    const InstallationSettings settings = ReadInstallationSettings();
    Teravon = MakeComponent<TSQLConnection>(this, "Teravon");
    ConfigureConnection(*Teravon, settings.database, settings.user, settings.password);

    SQLQuery1 = MakeComponent<TSQLQuery>(this, "SQLQuery1");
    SQLQuery1->setSQLConnection(Teravon);
    // PRepArticulos and PBorrar both read through SQLQuery1; the posting run sets the text of its
    // own client's command, which is why these query providers are given poAllowCommandText.
    PRepArticulos = MakeProvider(this, "PRepArticulos", SQLQuery1, poAllowCommandText);
    // The client finds its provider by this name string, which must match the provider's object
    // name.
    CRepArticulos = MakeClient(this, "CRepArticulos", "PRepArticulos");
    PBorrar = MakeProvider(this, "PBorrar", SQLQuery1, poAllowCommandText);
    Cborrar = MakeClient(this, "Cborrar", "PBorrar");

    // The adjustment table and the adjustment rules, each with the data
    // source that its panel shows.
    struct AdjustmentMembers {
        // Pointers to members let one loop fill both sets of window members; the six field slots
        // follow the order of MakeAdjustmentPath's fields array.
        const AdjustmentPathSettings &settings;
        TSQLTable *Tfquenlith::*sqlTable;
        TDataSetProvider *Tfquenlith::*dataProvider;
        TClientDataSet *Tfquenlith::*data;
        TDataSource *Tfquenlith::*dataSource;
        TField *Tfquenlith::*fields[6];
    };
    const AdjustmentMembers paths[] = {
        {kAdjustmentTable,
         &Tfquenlith::TAjuste,
         &Tfquenlith::PAjuste,
         &Tfquenlith::CAjuste,
         &Tfquenlith::DAjuste,
         {&Tfquenlith::CAjusteAJCI_ID, &Tfquenlith::CAjusteAJCI_FECINI, &Tfquenlith::CAjusteAJCI_FECFIN,
          &Tfquenlith::CAjusteAJCI_PORC, &Tfquenlith::CAjusteAJCI_FACTOR, &Tfquenlith::CAjusteAJCI_PREFNO}},
        {kAdjustmentRules,
         &Tfquenlith::TAjusteAu,
         &Tfquenlith::PAjusteAu,
         &Tfquenlith::CAjusteAu,
         &Tfquenlith::DAjusteau,
         {&Tfquenlith::CAjusteAuAJCI_ID, &Tfquenlith::CAjusteAuAJCI_FECINI, &Tfquenlith::CAjusteAuAJCI_FECFIN,
          &Tfquenlith::CAjusteAuAJCI_PORC, &Tfquenlith::CAjusteAuAJCI_FACTOR, &Tfquenlith::CAjusteAuAJCI_PREFNO}},
    };
    for (const AdjustmentMembers &members : paths) {
        // Each pass builds the table, provider, client and fields through the shared settings,
        // then copies each pointer into the member named in the row.
        const AdjustmentComponents path = MakeAdjustmentPath(this, Teravon, members.settings);
        this->*members.sqlTable = path.sqlTable;
        this->*members.dataProvider = path.provider;
        this->*members.data = path.data;
        // path.fields has 6 entries, matching the six member slots.
        for (size_t i = 0; i < path.fields.size(); ++i)
            this->*members.fields[i] = path.fields[i];
        // The data source gets the settings' source name; bindAdjustmentPanels binds the grids to
        // DAjuste and DAjusteau, so it has to run after this.
        TDataSource *source = MakeComponent<TDataSource>(this, members.settings.source);
        source->setDataSet(path.data);
        this->*members.dataSource = source;
    }

    QTarifas = MakeComponent<TSQLQuery>(this, "QTarifas");
    QTarifas->setSQLConnection(Teravon);
    Ptarifiva = MakeProvider(this, "Ptarifiva", QTarifas, poAllowCommandText);
    CTarifas = MakeClient(this, "CTarifas", "Ptarifiva");
    // seedAdjustments reads column 0 of this query, one distinct rate per row.
    CTarifas->CommandText = QStringLiteral("SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA");
}

} // namespace quenlith
