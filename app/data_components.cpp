// The window's database connection and its five data paths, built in one place
// as a table of settings, in the order the window owns them.

#include "installation_settings.h"
#include "quenlithfrm.h"

namespace quenlith {

namespace {

template <class T> T *make(QObject *owner, const char *name)
{
    auto *component = new T(owner); // owned by the window
    component->setObjectName(QLatin1String(name));
    return component;
}

TDataSetProvider *makeProvider(QObject *owner, const char *name, TCustomSQLDataSet *source, int options)
{
    auto *provider = make<TDataSetProvider>(owner, name);
    provider->setDataSet(source);
    provider->Options = options;
    provider->UpdateMode = upWhereAll;
    return provider;
}

TClientDataSet *makeClient(QObject *owner, const char *name, const char *providerName)
{
    auto *data = make<TClientDataSet>(owner, name);
    data->ProviderName = QLatin1String(providerName);
    return data;
}

} // namespace

void Tfquenlith::setUpDataComponents()
{
    const InstallationSettings settings = ReadInstallationSettings();
    Teravon = make<TSQLConnection>(this, "Teravon");
    Teravon->ConnectionName = QStringLiteral("Teravon");
    Teravon->DriverName = QStringLiteral("Interbase");
    Teravon->LibraryName = QStringLiteral("dbexpint");
    Teravon->GetDriverFunc = QStringLiteral("getSQLDriverINTERBASE");
    Teravon->VendorLib = QStringLiteral("libfbclient.so.2");
    Teravon->LoginPrompt = false;
    Teravon->Params = TStrings(QStringList{
        QStringLiteral("DriverName=Interbase"), QStringLiteral("BlobSize=-1"), QStringLiteral("CommitRetain=False"),
        QStringLiteral("Database=") + settings.database, QStringLiteral("ErrorResourceFile="),
        QStringLiteral("LocaleCode=0000"), QStringLiteral("Password=") + settings.password,
        QStringLiteral("RoleName=RoleName"), QStringLiteral("ServerCharSet="), QStringLiteral("SQLDialect=3"),
        QStringLiteral("Interbase TransIsolation=ReadCommited"), QStringLiteral("User_Name=") + settings.user,
        QStringLiteral("WaitOnLocks=True")});

    SQLQuery1 = make<TSQLQuery>(this, "SQLQuery1");
    SQLQuery1->setSQLConnection(Teravon);
    PRepArticulos = makeProvider(this, "PRepArticulos", SQLQuery1, poAllowCommandText);
    CRepArticulos = makeClient(this, "CRepArticulos", "PRepArticulos");
    PBorrar = makeProvider(this, "PBorrar", SQLQuery1, poAllowCommandText);
    Cborrar = makeClient(this, "Cborrar", "PBorrar");

    // The adjustment table and the adjustment rules: a table, its provider, a
    // client dataset with the six fields of a closing-adjustment row, and the
    // data source that their panel shows.
    struct AdjustmentPath {
        const char *table, *tableName, *provider, *client, *source;
        const char *labels[5]; // AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO
        TSQLTable *Tfquenlith::*sqlTable;
        TDataSetProvider *Tfquenlith::*dataProvider;
        TClientDataSet *Tfquenlith::*data;
        TDataSource *Tfquenlith::*dataSource;
        TField *Tfquenlith::*fields[6];
    };
    const AdjustmentPath paths[] = {
        {"TAjuste", "AJUSTE_CIERRE", "PAjuste", "CAjuste", "DAjuste",
         {"F.Desde", "F.Hasta", "Porc", "Factor", "Pref.N/A"},
         &Tfquenlith::TAjuste, &Tfquenlith::PAjuste, &Tfquenlith::CAjuste, &Tfquenlith::DAjuste,
         {&Tfquenlith::CAjusteAJCI_ID, &Tfquenlith::CAjusteAJCI_FECINI, &Tfquenlith::CAjusteAJCI_FECFIN,
          &Tfquenlith::CAjusteAJCI_PORC, &Tfquenlith::CAjusteAJCI_FACTOR, &Tfquenlith::CAjusteAJCI_PREFNO}},
        {"TAjusteAu", "AJUSTE_CIERRE_AUTO", "PAjusteAu", "CAjusteAu", "DAjusteau",
         {"Fec.Desde", "Fec.Hasta", "Porc.", "Factor", "Pref.N/A"},
         &Tfquenlith::TAjusteAu, &Tfquenlith::PAjusteAu, &Tfquenlith::CAjusteAu, &Tfquenlith::DAjusteau,
         {&Tfquenlith::CAjusteAuAJCI_ID, &Tfquenlith::CAjusteAuAJCI_FECINI, &Tfquenlith::CAjusteAuAJCI_FECFIN,
          &Tfquenlith::CAjusteAuAJCI_PORC, &Tfquenlith::CAjusteAuAJCI_FACTOR, &Tfquenlith::CAjusteAuAJCI_PREFNO}},
    };
    for (const AdjustmentPath &path : paths) {
        TSQLTable *table = make<TSQLTable>(this, path.table);
        table->TableName = QLatin1String(path.tableName);
        table->setSQLConnection(Teravon);
        this->*path.sqlTable = table;
        this->*path.dataProvider = makeProvider(this, path.provider, table, 0);
        TClientDataSet *data = makeClient(this, path.client, path.provider);
        this->*path.data = data;
        TField *id = data->AddField(std::make_unique<TIntegerField>(QStringLiteral("AJCI_ID")));
        id->Required = true;
        this->*path.fields[0] = id;
        this->*path.fields[1] = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECINI")));
        this->*path.fields[2] = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECFIN")));
        this->*path.fields[3] = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_PORC")));
        this->*path.fields[4] = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_FACTOR")));
        this->*path.fields[5] = data->AddField(std::make_unique<TStringField>(QStringLiteral("AJCI_PREFNO"), 4));
        for (int i = 0; i < 5; ++i)
            (this->*path.fields[i + 1])->DisplayLabel = QString::fromUtf8(path.labels[i]);
        TDataSource *source = make<TDataSource>(this, path.source);
        source->setDataSet(data);
        this->*path.dataSource = source;
    }

    QTarifas = make<TSQLQuery>(this, "QTarifas");
    QTarifas->setSQLConnection(Teravon);
    Ptarifiva = makeProvider(this, "Ptarifiva", QTarifas, poAllowCommandText);
    CTarifas = makeClient(this, "CTarifas", "Ptarifiva");
    CTarifas->CommandText = QStringLiteral("SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA");
}

} // namespace quenlith
