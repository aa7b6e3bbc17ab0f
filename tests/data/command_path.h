#pragma once
// A query, a provider that allows command text and a client dataset reading
// a packet of 1000 rows through it, as the posting call is made: the fields
// are made from the columns of the command.

#include "data/client_dataset.h"
#include "data/provider.h"
#include "data/sql_dataset.h"

#include <QObject>

namespace quenlith::test {

struct CommandPath {
    CommandPath(TSQLConnection &c, const QString &commandText)
    {
        query = new TSQLQuery(&owner);
        query->setSQLConnection(&c);
        provider = new TDataSetProvider(&owner);
        provider->setObjectName("PRepArticulos");
        provider->setDataSet(query);
        provider->Options = poAllowCommandText;
        data = new TClientDataSet(&owner);
        data->ProviderName = "PRepArticulos";
        data->PacketRecords = 1000;
        data->CommandText = commandText;
    }
    QObject owner;
    TSQLQuery *query;
    TDataSetProvider *provider;
    TClientDataSet *data;
};

} // namespace quenlith::test
