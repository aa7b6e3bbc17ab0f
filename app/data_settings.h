#pragma once
// The program's table of data settings, without a window: the connection's
// settings and the two adjustment paths (a table, its provider and a client
// dataset with the six fields of a closing-adjustment row). The window builds
// its data components from it, and the tests build theirs from the same table.

#include "data/client_dataset.h"
#include "data/provider.h"
#include "data/sql_connection.h"
#include "data/sql_dataset.h"

#include <QObject>
#include <QString>

#include <array>

namespace quenlith {

// The connection's settings, on the given database, user and password.
void ConfigureConnection(TSQLConnection &connection, const QString &database, const QString &user,
                         const QString &password);

// A component of the window: a child of `owner` with the given name.
template <class T> T *MakeComponent(QObject *owner, const char *name)
{
    auto *component = new T(owner); // owned by `owner`
    component->setObjectName(QLatin1String(name));
    return component;
}

// A provider over `source`, with the given options, as the window's providers are.
TDataSetProvider *MakeProvider(QObject *owner, const char *name, TCustomSQLDataSet *source, int options);
// A client dataset that reads through the named provider.
TClientDataSet *MakeClient(QObject *owner, const char *name, const char *providerName);

// The names of one adjustment path's components, and the titles of the five
// fields its panel shows.
struct AdjustmentPathSettings {
    const char *table, *tableName, *provider, *client, *source;
    const char *labels[5]; // AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO
};
// The adjustment table "Tarifas": TAjuste, PAjuste, CAjuste, DAjuste.
extern const AdjustmentPathSettings kAdjustmentTable;
// The adjustment rules "Tarifas previstas": TAjusteAu, PAjusteAu, CAjusteAu, DAjusteau.
extern const AdjustmentPathSettings kAdjustmentRules;

struct AdjustmentComponents {
    TSQLTable *sqlTable;
    TDataSetProvider *provider;
    TClientDataSet *data;
    // AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO
    std::array<TField *, 6> fields;
};

// The table, provider and client dataset of an adjustment path, as children of
// `owner`, the table on `connection`.
AdjustmentComponents MakeAdjustmentPath(QObject *owner, TSQLConnection *connection,
                                        const AdjustmentPathSettings &settings);

} // namespace quenlith
