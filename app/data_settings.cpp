/*
 * Builds data components from settings. ConfigureConnection sets the driver and parameters for the
 * given database, user and password. MakeProvider and MakeClient pair a provider with a client
 * dataset that finds it by name. MakeAdjustmentPath chains a table on the connection to a provider
 * and a client that holds six fields, using the names and labels in kAdjustmentTable or
 * kAdjustmentRules.
 */
#include "data_settings.h"

#include <memory>

namespace quenlith {

void ConfigureConnection(TSQLConnection &c, const QString &database, const QString &user, const QString &password)
{
    c.DriverName = QStringLiteral("Interbase");
    c.LibraryName = QStringLiteral("dbexpint");
    c.VendorLib = QStringLiteral("libfbclient.so.2");
    c.LoginPrompt = false;
    // The assignment replaces the whole parameter list; CiaExit later changes the database, user
    // and password entries by name on the live connection.
    c.Params = TStrings(QStringList{
        QStringLiteral("DriverName=Interbase"), QStringLiteral("BlobSize=-1"), QStringLiteral("CommitRetain=False"),
        QStringLiteral("Database=") + database, QStringLiteral("ErrorResourceFile="), QStringLiteral("LocaleCode=0000"),
        QStringLiteral("Password=") + password, QStringLiteral("RoleName=RoleName"), QStringLiteral("ServerCharSet="),
        QStringLiteral("SQLDialect=3"), QStringLiteral("Interbase TransIsolation=ReadCommited"),
        QStringLiteral("User_Name=") + user, QStringLiteral("WaitOnLocks=True")});
}

TDataSetProvider *MakeProvider(QObject *owner, const char *name, TCustomSQLDataSet *source, int options)
{
    auto *provider = MakeComponent<TDataSetProvider>(owner, name);
    provider->setDataSet(source);
    // Each provider made here gets the same update mode, whatever options it is given; the
    // adjustment paths pass 0, and the query providers pass poAllowCommandText.
    provider->Options = options;
    provider->UpdateMode = upWhereAll;
    return provider;
}

TClientDataSet *MakeClient(QObject *owner, const char *name, const char *providerName)
{
    auto *data = MakeComponent<TClientDataSet>(owner, name);
    data->ProviderName = QLatin1String(providerName);
    return data;
}

const AdjustmentPathSettings kAdjustmentTable = {
    .table = "TAjuste",
    .tableName = "AJUSTE_CIERRE",
    .provider = "PAjuste",
    .client = "CAjuste",
    .source = "DAjuste",
    .labels = {"F.Desde", "F.Hasta", "Porc", "Factor", "Pref.N/A"},
};

const AdjustmentPathSettings kAdjustmentRules = {
    .table = "TAjusteAu",
    .tableName = "AJUSTE_CIERRE_AUTO",
    .provider = "PAjusteAu",
    .client = "CAjusteAu",
    .source = "DAjusteau",
    .labels = {"Fec.Desde", "Fec.Hasta", "Porc.", "Factor", "Pref.N/A"},
};

AdjustmentComponents MakeAdjustmentPath(QObject *owner, TSQLConnection *connection,
                                        const AdjustmentPathSettings &settings)
{
    AdjustmentComponents path{};
    path.sqlTable = MakeComponent<TSQLTable>(owner, settings.table);
    path.sqlTable->TableName = QLatin1String(settings.tableName);
    path.sqlTable->setSQLConnection(connection);
    path.provider = MakeProvider(owner, settings.provider, path.sqlTable, 0);
    // The client is linked by the provider's name from settings, not its own, so this string has
    // to match the object name that MakeProvider gave the provider on the line above.
    path.data = MakeClient(owner, settings.client, settings.provider);
    TClientDataSet *data = path.data;
    TField *id = data->AddField(std::make_unique<TIntegerField>(QStringLiteral("AJCI_ID")));
    // With AJCI_ID required, a post with a null identifier fails; the AfterInsert handlers set it
    // to 0 so that a new row passes, and EmptyRequiredFields lists it when it is empty.
    id->Required = true;
    path.fields[0] = id;
    path.fields[1] = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECINI")));
    path.fields[2] = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECFIN")));
    path.fields[3] = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_PORC")));
    path.fields[4] = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_FACTOR")));
    // AJCI_PREFNO holds at most 4 characters.
    path.fields[5] = data->AddField(std::make_unique<TStringField>(QStringLiteral("AJCI_PREFNO"), 4));
    // Label i goes to field i + 1, so AJCI_ID gets no label; in kAdjustmentTable, labels[2] "Porc"
    // becomes the title of fields[3], AJCI_PORC.
    for (size_t i = 0; i < 5; ++i)
        path.fields[i + 1]->DisplayLabel = QString::fromUtf8(settings.labels[i]);
    return path;
}

} // namespace quenlith
