#include "adjustment_path.h"

namespace quenlith::test {

AdjustmentPath::AdjustmentPath(TSQLConnection &connection, const QString &table)
{
    sqlTable = new TSQLTable(&owner);
    sqlTable->setObjectName(QStringLiteral("TAjuste"));
    sqlTable->TableName = table;
    sqlTable->setSQLConnection(&connection);
    provider = new TDataSetProvider(&owner);
    provider->setObjectName(QStringLiteral("PAjuste"));
    provider->setDataSet(sqlTable);
    data = new TClientDataSet(&owner);
    data->setObjectName(QStringLiteral("CAjuste"));
    data->ProviderName = QStringLiteral("PAjuste");
    id = data->AddField(std::make_unique<TIntegerField>(QStringLiteral("AJCI_ID")));
    id->Required = true;
    fecIni = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECINI")));
    fecFin = data->AddField(std::make_unique<TDateField>(QStringLiteral("AJCI_FECFIN")));
    porc = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_PORC")));
    factor = data->AddField(std::make_unique<TFMTBCDField>(QStringLiteral("AJCI_FACTOR")));
    prefNo = data->AddField(std::make_unique<TStringField>(QStringLiteral("AJCI_PREFNO"), 4));
}

void AdjustmentPath::addRow(int idValue, const QDate &from, const QDate &to, qint64 porcUnits, qint64 factorUnits,
                            const QString &prefix)
{
    data->Append();
    id->setAsInteger(idValue);
    fecIni->setAsDate(from);
    fecFin->setAsDate(to);
    porc->setAsFixed(Fixed4::fromUnits(porcUnits));
    factor->setAsFixed(Fixed4::fromUnits(factorUnits));
    if (!prefix.isNull())
        prefNo->setAsString(prefix);
    data->Post();
}

} // namespace quenlith::test
