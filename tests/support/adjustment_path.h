#pragma once
// The program's adjustment table path (a table, its provider and a client
// dataset with the six fields of a closing-adjustment row), built from the
// program's table of data settings and owned by one parent.

#include "data/client_dataset.h"
#include "data/provider.h"
#include "data/sql_connection.h"
#include "data/sql_dataset.h"

#include <QObject>

namespace quenlith::test {

struct AdjustmentPath {
    // On `table` in place of AJUSTE_CIERRE when one is given.
    explicit AdjustmentPath(TSQLConnection &connection, const QString &table = QString());

    QObject owner;
    TSQLTable *sqlTable;
    TDataSetProvider *provider;
    TClientDataSet *data;
    TField *id, *fecIni, *fecFin, *porc, *factor, *prefNo;

    // Inserts and posts one row into the client dataset (nothing reaches the database).
    void addRow(int id, const QDate &from, const QDate &to, qint64 porcUnits, qint64 factorUnits, const QString &prefix = {});
};

} // namespace quenlith::test
