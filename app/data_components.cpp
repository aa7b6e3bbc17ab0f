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

// The six persistent fields of a closing-adjustment row, with their labels.
struct AdjustmentLabels {
    const char *fecIni, *fecFin, *porc, *factor, *prefNo;
};

void addAdjustmentFields(TClientDataSet *data, const AdjustmentLabels &labels, TField *fields[6])
{
    fields[0] = data->AddField(std::make_unique<TIntegerField>(QStringLiteral("AJCI_ID")));
    fields[0]->Required = true;
    fields[1] = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECINI")));
    fields[2] = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECFIN")));
    fields[3] = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_PORC")));
    fields[4] = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_FACTOR")));
    fields[5] = data->AddField(std::make_unique<TStringField>(QStringLiteral("AJCI_PREFNO"), 4));
    const char *texts[] = {labels.fecIni, labels.fecFin, labels.porc, labels.factor, labels.prefNo};
    for (int i = 0; i < 5; ++i)
        fields[i + 1]->DisplayLabel = QString::fromUtf8(texts[i]);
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

    TAjuste = make<TSQLTable>(this, "TAjuste");
    TAjuste->TableName = QStringLiteral("AJUSTE_CIERRE");
    TAjuste->setSQLConnection(Teravon);
    PAjuste = makeProvider(this, "PAjuste", TAjuste, 0);
    CAjuste = makeClient(this, "CAjuste", "PAjuste");
    TField *ajuste[6];
    addAdjustmentFields(CAjuste, {"F.Desde", "F.Hasta", "Porc", "Factor", "Pref.N/A"}, ajuste);
    CAjusteAJCI_ID = ajuste[0];
    CAjusteAJCI_FECINI = ajuste[1];
    CAjusteAJCI_FECFIN = ajuste[2];
    CAjusteAJCI_PORC = ajuste[3];
    CAjusteAJCI_FACTOR = ajuste[4];
    CAjusteAJCI_PREFNO = ajuste[5];
    DAjuste = make<TDataSource>(this, "DAjuste");
    DAjuste->setDataSet(CAjuste);

    TAjusteAu = make<TSQLTable>(this, "TAjusteAu");
    TAjusteAu->TableName = QStringLiteral("AJUSTE_CIERRE_AUTO");
    TAjusteAu->setSQLConnection(Teravon);
    PAjusteAu = makeProvider(this, "PAjusteAu", TAjusteAu, 0);
    CAjusteAu = makeClient(this, "CAjusteAu", "PAjusteAu");
    TField *reglas[6];
    addAdjustmentFields(CAjusteAu, {"Fec.Desde", "Fec.Hasta", "Porc.", "Factor", "Pref.N/A"}, reglas);
    CAjusteAuAJCI_ID = reglas[0];
    CAjusteAuAJCI_FECINI = reglas[1];
    CAjusteAuAJCI_FECFIN = reglas[2];
    CAjusteAuAJCI_PORC = reglas[3];
    CAjusteAuAJCI_FACTOR = reglas[4];
    CAjusteAuAJCI_PREFNO = reglas[5];
    DAjusteau = make<TDataSource>(this, "DAjusteau");
    DAjusteau->setDataSet(CAjusteAu);

    QTarifas = make<TSQLQuery>(this, "QTarifas");
    QTarifas->setSQLConnection(Teravon);
    Ptarifiva = makeProvider(this, "Ptarifiva", QTarifas, poAllowCommandText);
    CTarifas = makeClient(this, "CTarifas", "Ptarifiva");
    CTarifas->CommandText = QStringLiteral("SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA");
}

} // namespace quenlith
