/*
 * Builds the test copy of the adjustment table path from the program's data settings and keeps
 * pointers to its table, provider, client dataset and six fields, so a test can fill the dataset
 * one posted row at a time.
 */
#include "adjustment_path.h"

#include "data_settings.h"

namespace quenlith::test {

AdjustmentPath::AdjustmentPath(TSQLConnection &connection, const QString &table)
{
    // The path is always built on kAdjustmentTable; a given table name only replaces TableName
    // afterwards.
    const AdjustmentComponents path = MakeAdjustmentPath(&owner, &connection, kAdjustmentTable);
    sqlTable = path.sqlTable;
    if (!table.isEmpty())
        sqlTable->TableName = table;
    provider = path.provider;
    data = path.data;
    id = path.fields[0];
    fecIni = path.fields[1];
    fecFin = path.fields[2];
    porc = path.fields[3];
    factor = path.fields[4];
    prefNo = path.fields[5];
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
    // A null prefix, the default, leaves the field untouched, while an empty but non-null string
    // is written.
    if (!prefix.isNull())
        prefNo->setAsString(prefix);
    data->Post();
}

} // namespace quenlith::test
